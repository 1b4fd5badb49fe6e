#include "view/tinted_tiles.h"

#include <array>
#include <cstring>

#include "platform/blend.h"

namespace {

// One kept tinted tile: the tile image it was made from (its address and a copy of its pixels, since an image
// can be drawn on or freed and another made at the same address), the blend, and the result.
struct STinted {
    BITMAP* source = nullptr;
    BITMAP* plain = nullptr;
    BITMAP* tinted = nullptr;
    int colour = 0;
    int fact = 0;
    bool checked = false;  // found equal to its tile image in this pass
};

// A few tile kinds in two colours; the least recently made entry gives way.
std::array<STinted, 8> kept;
size_t nextSlot = 0;

bool SamePixels(BITMAP* a, BITMAP* b)
{
    if (a->w != b->w || a->h != b->h)
        return false;
    const size_t bytes = size_t(a->w) * 4;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(a->line[y], b->line[y], bytes) != 0)
            return false;
    return true;
}

void Free(STinted& t)
{
    if (t.plain)
        destroy_bitmap(t.plain);
    if (t.tinted)
        destroy_bitmap(t.tinted);
    t = STinted{};
}

BITMAP* Copy(BITMAP* tile)
{
    BITMAP* copy = create_bitmap_ex(32, tile->w, tile->h);
    if (copy)
        blit(tile, copy, 0, 0, 0, 0, tile->w, tile->h);
    return copy;
}

BITMAP* TintedOf(BITMAP* tile, int colour, int fact)
{
    for (STinted& t : kept)
        if (t.source == tile && t.colour == colour && t.fact == fact) {
            if (t.checked || SamePixels(tile, t.plain)) {
                t.checked = true;
                return t.tinted;
            }
            Free(t);
        }
    STinted& slot = kept[nextSlot];
    nextSlot = (nextSlot + 1) % kept.size();
    Free(slot);
    slot.plain = Copy(tile);
    slot.tinted = Copy(tile);
    if (!slot.plain || !slot.tinted) {
        Free(slot);
        return nullptr;
    }
    BlendRectTrans(slot.tinted, 0, 0, tile->w - 1, tile->h - 1, colour, fact);
    slot.source = tile;
    slot.colour = colour;
    slot.fact = fact;
    slot.checked = true;
    return slot.tinted;
}

bool Plain32(BITMAP* bmp)
{
    return bmp && is_memory_bitmap(bmp) && bitmap_color_depth(bmp) == 32;
}

} // namespace

void DrawTintedTile(BITMAP* dst, BITMAP* tile, int x, int y, int colour, int fact)
{
    BITMAP* tinted = Plain32(dst) && Plain32(tile) ? TintedOf(tile, colour, fact) : nullptr;
    if (tinted)
        blit(tinted, dst, 0, 0, x, y, tinted->w, tinted->h);
    else
        BlendRectTrans(dst, x, y, x + (tile ? tile->w : 64) - 1, y + (tile ? tile->h : 64) - 1, colour, fact);
}

void NewTintedPass()
{
    for (STinted& t : kept)
        t.checked = false;
}

void ForgetTintedTiles()
{
    for (STinted& t : kept)
        Free(t);
}
