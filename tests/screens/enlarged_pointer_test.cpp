// The game seen through a window enlarged twice: the library reports the pointer in window pixels, and every
// part of the game that reads it (the hover selection, the buttons, the orders on the sea, the pointer drawn)
// works in game pixels.
#include <gtest/gtest.h>

#include "game/map.h"
#include "game/ship.h"
#include "game/whale.h"
#include "net/session.h"
#include "platform/scale.h"
#include "screens/orders.h"
#include "screens/widgets.h"
#include "support/play_world.h"
#include "view/input.h"
#include "view/present.h"
#include "view/resources.h"

namespace {

class EnlargedPointerTest : public play::PlayTest {
protected:
    void SetUp() override
    {
        play::PlayTest::SetUp();
        GfxSetWindowFactor(2);
    }
    void TearDown() override
    {
        GfxSetWindowFactor(1);
        play::PlayTest::TearDown();
    }
};

TEST_F(EnlargedPointerTest, PointerAndScreenSizeAreInGamePixels)
{
    struct SCase {
        int windowX, windowY, gameX, gameY;
    };
    const SCase cases[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 3, 1, 1}, {801, 601, 400, 300}, {1599, 1199, 799, 599}};
    for (const SCase& c : cases) {
        mouse_x = c.windowX;
        mouse_y = c.windowY;
        EXPECT_EQ(PointerX(), c.gameX) << c.windowX;
        EXPECT_EQ(PointerY(), c.gameY) << c.windowY;
    }
    EXPECT_EQ(ScreenW(), 800);
    EXPECT_EQ(ScreenH(), 600);
}

TEST_F(EnlargedPointerTest, HoverSelectsTheTileUnderTheEnlargedPointer)
{
    struct SCase {
        const char* what;
        int windowX, windowY;
        int col, row;  // -1: the earlier selection stays
    };
    const SCase cases[] = {
        {"inside tile 1, 1", 2 * 100, 2 * 100, 1, 1},
        {"the last game column of the sea", 2 * 634 + 1, 2 * 100, 9, 1},
        // At 1x these window pixels would be tile 9, 1 and tile 2, 2.
        {"over the side panel", 2 * 635, 2 * 100, -1, -1},
        {"over the top bar", 2 * 150, 2 * 32 + 1, -1, -1},
        {"just below the top bar", 2 * 150, 2 * 33, 2, 0},
    };
    for (const SCase& c : cases) {
        STile* before = GWorld.Map->At(5, 5);
        stSelected = before;
        mouse_x = c.windowX;
        mouse_y = c.windowY;
        HoverThink(*GWorld.Map);
        if (c.col < 0)
            EXPECT_EQ(stSelected, before) << c.what;
        else
            EXPECT_EQ(stSelected, GWorld.Map->At(c.col, c.row)) << c.what;
    }
}

TEST_F(EnlargedPointerTest, AButtonTakesTheClickOnItsEnlargedSquare)
{
    CButton b(100, 100, 250, 130, makecol(191, 154, 99), makecol(151, 115, 60), "Start");
    struct SCase {
        const char* what;
        int windowX, windowY;
        bool clicked;
    };
    const SCase cases[] = {
        {"the enlarged middle", 2 * 175, 2 * 115, true},
        {"just inside the enlarged left outline", 2 * 101, 2 * 115, true},
        {"on the enlarged left outline", 2 * 100 + 1, 2 * 115, false},
        {"the button's place at 1x", 175, 115, false},
    };
    for (const SCase& c : cases) {
        play::PressAt(c.windowX, c.windowY);
        EXPECT_EQ(b.Draw(), c.clicked) << c.what;
        play::ReleaseButton();
    }
}

TEST_F(EnlargedPointerTest, AnOrderGoesToTheTileUnderTheEnlargedPointer)
{
    GWorld.Map->At(2, 2)->type = ShallowWater;
    GWorld.Map->At(3, 2)->type = ShallowWater;
    GWorld.Whale->x = 1;
    GWorld.Whale->y = 13;
    CShip& ship = *play::AddShip(2, 2);
    ship.ap = ship.apMax = 5;
    GWorld.GTurn = 0;
    GNet.PlayerID = 0;
    // Tile 3, 2 is a step east; at 1x the same window pixels would lie on tile 7, 5, out of reach.
    const int wx = 2 * (3 * 64 + 32);
    const int wy = 2 * (2 * 64 + 32);
    mouse_x = wx;
    mouse_y = wy;
    HoverThink(*GWorld.Map);
    ASSERT_EQ(stSelected, GWorld.Map->At(3, 2));
    play::PressAt(wx, wy);
    ShipThink(ship);
    EXPECT_EQ(ship.x, 3);
    EXPECT_EQ(ship.y, 2);
}

TEST_F(EnlargedPointerTest, ThePointerIsDrawnWhereItPointsInGamePixels)
{
    // A pointer image with a visible arrow: its tip at the top left, the rest see-through.
    BITMAP* arrow = create_bitmap(16, 16);
    clear_to_color(arrow, makecol(255, 0, 255));
    for (int i = 0; i < 10; ++i)
        hline(arrow, 0, i, 9 - i, makecol(250, 250, 250));
    BITMAP* saved = cursor;
    cursor = arrow;
    clear_to_color(buffer, 0);
    mouse_x = 2 * 300 + 1;
    mouse_y = 2 * 200 + 1;
    DrawWholePointer();
    cursor = saved;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inked = getpixel(arrow, x, y) != makecol(255, 0, 255);
            EXPECT_EQ(getpixel(buffer, 300 + x, 200 + y), inked ? makecol(250, 250, 250) : 0) << x << ", " << y;
        }
    destroy_bitmap(arrow);
}

} // namespace
