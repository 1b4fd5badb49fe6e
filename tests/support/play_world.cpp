/*
 * Builds and dismantles a playable world for PlayTest tests. Suite setup starts the headless
 * library and the text engine and loads four fonts once. Each test's setup draws into memory
 * bitmaps in place of the pictures, creates the widgets, clears all input, resets the world and
 * network state, and runs this machine as a game's server. Helpers drive the mouse through
 * MouseThink's click latch and check text in `buffer` against a fresh drawing of the same text.
 * Teardown undoes each test's setup and nulls every freed pointer.
 */
#include "support/play_world.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/startup.h"
#include "game/map.h"
#include "game/ship.h"
#include "game/world.h"
#include "net/handlers.h"
#include "net/session.h"
#include "platform/text.h"
#include "screens/widgets.h"
#include "support/headless.h"
#include "support/sea_world.h"
#include "view/input.h"
#include "view/resources.h"
#include "view/side_panel.h"

namespace play {

namespace {

// Whether TextInit succeeded: SetUp fails every test while it is false, and TearDownTestSuite
// calls TextExit only when it is true.
bool textUp = false;

// The game's font file, or the system's DejaVu face while the game's own fonts are not there yet.
CTextFont* LoadFont(const char* path, const char* fallback, int size)
{
    // The game's file is tried first; the size is set only on a font that loaded, and null comes
    // back when both paths fail.
    CTextFont* font = TextLoadFont(path);
    if (!font)
        font = TextLoadFont(fallback);
    if (font)
        TextSetSize(font, size);
    return font;
}

BITMAP* SolidBitmap(int w, int h, int colour)
{
    BITMAP* bmp = create_bitmap(w, h);
    clear_to_color(bmp, colour);
    return bmp;
}

// Takes the pointer by reference so the global ends null, and a second call on it does nothing.
void Release(BITMAP*& bmp)
{
    if (bmp)
        destroy_bitmap(bmp);
    bmp = nullptr;
}

void ReleaseInput()
{
    // Keys, pointer, click latch, queued strokes, hint and close request are all cleared, so no
    // test sees input left by another.
    std::memset(const_cast<char*>(key), 0, KEY_MAX);
    mouse_x = 0;
    mouse_y = 0;
    mouse_b = 0;
    LB_Down = false;
    LB_Hold = false;
    ForgetKeyStrokes();
    ShowHint("");
    CloseRequested = false;
}

} // namespace

int DialogColour() { return makecol(230, 210, 170); }
int BuyIconColour() { return makecol(90, 60, 200); }

int FishIconColour(int kind)
{
    static const int rgb[4][3] = {{250, 250, 120}, {120, 250, 250}, {250, 120, 250}, {120, 250, 120}};
    // `kind` indexes the table unchecked, so it must be 0 to 3.
    return makecol(rgb[kind][0], rgb[kind][1], rgb[kind][2]);
}

void PressAt(int x, int y)
{
    mouse_x = x;
    mouse_y = y;
    mouse_b = 1;
    // MouseThink samples `mouse_b` as a game tick would, so LB_Down reflects the press before the
    // caller acts on it.
    MouseThink();
}

void ReleaseButton()
{
    mouse_b = 0;
    MouseThink();
}

::testing::AssertionResult TextShownAt(CTextFont* font, int x, int y, const std::string& text, int colour,
                                       int ground, bool antialiased, bool centred)
{
    if (!font)
        return ::testing::AssertionFailure() << "no font";
    const int w = TextLength(font, text);
    const int h = TextHeight(font) * 2;  // room for descenders
    // Example of a centred text 100 wide at x 300: left is 248, the bitmap is 108 wide, and
    // TextDrawCentre at 52 puts the ink from 2 to 102.
    const int left = centred ? x - w / 2 - 2 : x - 2;
    BITMAP* expected = SolidBitmap(w + 8, h, ground);
    if (centred)
        TextDrawCentre(expected, font, x - left, 0, colour, text, antialiased);
    else
        TextDraw(expected, font, 2, 0, colour, text, antialiased);

    int inked = 0;
    for (int py = 0; py < expected->h; ++py) {
        for (int px = 0; px < expected->w; ++px) {
            const int want = getpixel(expected, px, py);
            const int got = getpixel(buffer, left + px, y + py);
            // Only inked pixels are compared, so whatever surrounds the text in `buffer` may
            // differ; a count of zero fails below rather than passing an empty comparison.
            if (want != ground)
                ++inked;
            if (want != ground && got != want) {
                destroy_bitmap(expected);
                return ::testing::AssertionFailure() << "\"" << text << "\" differs at (" << left + px << ", "
                                                     << y + py << ")";
            }
        }
    }
    destroy_bitmap(expected);
    if (inked == 0)
        return ::testing::AssertionFailure() << "\"" << text << "\" draws nothing";
    return ::testing::AssertionSuccess();
}

std::string CaseName(const char* what)
{
    std::string name;
    bool upper = true;
    // Every non-alphanumeric character ends a word and the next letter is upper-cased; other
    // letters keep their case, runs of separators collapse, and an empty description gives an
    // empty name.
    for (const char* c = what; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

int CountColour(int x1, int y1, int x2, int y2, int colour)
{
    int n = 0;
    // Both corners are included: a rectangle from 0,0 to 1,1 counts four pixels.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            n += getpixel(buffer, x, y) == colour;
    return n;
}

void PlayTest::SetUpTestSuite()
{
    // An assertion failure here returns early with `textUp` false, so each test then fails in
    // SetUp.
    ASSERT_TRUE(EnsureHeadless());
    textUp = TextInit();
    const char* sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const char* bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    Font = LoadFont("data/serafina.ttf", sans, 22);
    Font12 = LoadFont("data/font.ttf", sans, 12);
    Font14 = LoadFont("data/font.ttf", sans, 14);
    Font16B = LoadFont("data/fontb.ttf", bold, 16);
}

void PlayTest::TearDownTestSuite()
{
    for (CTextFont** font : {&Font, &Font12, &Font14, &Font16B}) {
        if (*font)
            TextDestroyFont(*font);
        *font = nullptr;
    }
    if (textUp)
        TextExit();
    textUp = false;
}

void PlayTest::SetUp()
{
    ASSERT_TRUE(textUp);
    ASSERT_NE(Font, nullptr);
    ASSERT_NE(Font12, nullptr);
    ASSERT_NE(Font16B, nullptr);

    buffer = SolidBitmap(800, 600, 0);
    cursor = SolidBitmap(16, 16, makecol(255, 0, 255));  // all mask colour: the pointer hides nothing
    // Wider than the game's picture, so that the longest dialog line has a plain ground to be checked on.
    BMenuBG[0] = SolidBitmap(600, 300, DialogColour());
    BMenuBG[1] = SolidBitmap(400, 500, DialogColour());
    for (int k = 0; k < 4; ++k)
        BFishIcons[k] = SolidBitmap(FishIconSize, FishIconSize, FishIconColour(k));
    for (int k = 0; k < 2; ++k)
        BBuyIcons[k] = SolidBitmap(BuyIconSize, BuyIconSize, BuyIconColour());
    for (int k = 0; k < 4; ++k)
        GTile[k] = SolidBitmap(64, 64, sea::TileColour(k));
    CreateWidgets();

    ReleaseInput();
    ResetWorldForTests();  // after the shop icons: the offers take their size
    ResetNetworkState();
    // Marks a game in progress with this machine as server.
    GNet.Game = true;
    GNet.isServer = true;
}

void PlayTest::TearDown()
{
    // Input goes first, before the world and widgets it could refer to are released.
    ReleaseInput();
    ReleaseWorld();
    DeleteWidgets();
    ResetNetworkState();
    GNet.Game = false;
    for (BITMAP** bmp : {&buffer, &cursor, &BMenuBG[0], &BMenuBG[1]})
        Release(*bmp);
    for (BITMAP*& bmp : BFishIcons)
        Release(bmp);
    for (BITMAP*& bmp : BBuyIcons)
        Release(bmp);
    for (BITMAP*& bmp : GTile)
        Release(bmp);
    // Ship pictures are not made in SetUp; tests create them, and they are freed here with the
    // rest.
    for (BITMAP*& bmp : BShip)
        Release(bmp);
}

} // namespace play
