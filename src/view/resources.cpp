/*
 * Holds the global images and fonts, each null until loaded. ReleaseResources destroys every one
 * that is set and puts null back, so a second call, or a call after a partial load, finds nothing
 * left to destroy.
 */
#include "view/resources.h"

#include "platform/text.h"
#include "view/tinted_tiles.h"

BITMAP* buffer = nullptr;
BITMAP* cursor = nullptr;
BITMAP* BMenuRight = nullptr;
BITMAP* BMenuBG[2] = {nullptr, nullptr};
BITMAP* GTile[4] = {nullptr, nullptr, nullptr, nullptr};
BITMAP* BFishIcons[4] = {nullptr, nullptr, nullptr, nullptr};
BITMAP* BBuyIcons[4] = {nullptr, nullptr, nullptr, nullptr};
BITMAP* BShip[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
CTextFont* Font = nullptr;
CTextFont* Font12 = nullptr;
CTextFont* Font14 = nullptr;
CTextFont* Font16B = nullptr;

namespace {

// Takes the pointer by reference, so the global itself becomes null; a null pointer is passed
// over.
void DestroyBitmap(BITMAP*& bmp)
{
    if (bmp)
        destroy_bitmap(bmp);
    bmp = nullptr;
}

} // namespace

void ReleaseResources()
{
    DestroyBitmap(buffer);
    DestroyBitmap(cursor);
    DestroyBitmap(BMenuRight);
    for (BITMAP*& b : GTile)
        DestroyBitmap(b);
    // The reach's tinted copies of the tiles go with them.
    ForgetTintedTiles();
    for (BITMAP*& b : BFishIcons)
        DestroyBitmap(b);
    for (BITMAP*& b : BBuyIcons)
        DestroyBitmap(b);
    for (BITMAP*& b : BMenuBG)
        DestroyBitmap(b);
    for (BITMAP*& b : BShip)
        DestroyBitmap(b);

    // These point at the font globals themselves, so the loop can null each one in place.
    CTextFont** fonts[] = {&Font, &Font12, &Font14, &Font16B};
    for (CTextFont** f : fonts) {
        if (*f)
            TextDestroyFont(*f);
        *f = nullptr;
    }
}
