/*
 * Tests the whale's Move on the shared sea map. A step goes up, right, down or left for headings 0
 * to 3, and it is taken only onto shallow or deep water with no ship on it. Each step draws one
 * new heading from rand(), whether or not the whale moved, and the tests replay those draws from
 * the same seed to predict where it ends. Further tests run long wanders and boxed-in cases
 * against ships added to GWorld. The last one checks the red square DrawWhale paints for the
 * whale's tile under two view offsets.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/map.h"
#include "game/whale.h"
#include "support/sea_world.h"
#include "view/world_draw.h"

namespace {

using sea::SeaTest;

// Place the whale by hand for one test.
void PutWhale(int x, int y, int direction, int speed)
{
    // These writes go straight to the running world's whale, so each test sets every field it
    // relies on.
    GWorld.Whale->x = x;
    GWorld.Whale->y = y;
    GWorld.Whale->direction = direction;
    GWorld.Whale->speed = speed;
}

struct SStepCase {
    const char* what;
    int x, y, direction;
    int shipX, shipY; // a ship's tile, or -1 for none
    int endX, endY;
};

class WhaleStepTest : public SeaTest, public ::testing::WithParamInterface<SStepCase> {};

TEST_P(WhaleStepTest, OneStepGoesOnlyOntoFreeWater)
{
    const SStepCase& c = GetParam();
    // The ship is added before the whale is placed so that Move sees it in GWorld.GShip.
    if (c.shipX >= 0)
        sea::AddShip(c.shipX, c.shipY);
    // Speed 1 makes Move take exactly one step.
    PutWhale(c.x, c.y, c.direction, 1);
    GWorld.Whale->Move(GWorld.Map, GWorld.GShip);
    EXPECT_EQ(GWorld.Whale->x, c.endX) << c.what;
    EXPECT_EQ(GWorld.Whale->y, c.endY) << c.what;
}

// Ports count as blocked like land: from (7, 1) going up meets the port at (7, 0), and from (13,
// 7) going right meets the one at (14, 7). A ship at (6, 5) stops a step right from (5, 5), while
// one at (6, 6) does not.
INSTANTIATE_TEST_SUITE_P(
    Steps, WhaleStepTest,
    ::testing::Values(SStepCase{"right onto deep water", 5, 5, 1, -1, -1, 6, 5},
                      SStepCase{"up from deep onto shallow", 4, 4, 0, -1, -1, 4, 3},
                      SStepCase{"down", 5, 5, 2, -1, -1, 5, 6},
                      SStepCase{"left", 5, 5, 3, -1, -1, 4, 5},
                      SStepCase{"up into land", 4, 1, 0, -1, -1, 4, 1},
                      SStepCase{"left into land", 1, 3, 3, -1, -1, 1, 3},
                      SStepCase{"up into a port", 7, 1, 0, -1, -1, 7, 1},
                      SStepCase{"right into a port", 13, 7, 1, -1, -1, 13, 7},
                      SStepCase{"a ship ahead", 5, 5, 1, 6, 5, 5, 5},
                      SStepCase{"a ship elsewhere", 5, 5, 1, 6, 6, 6, 5}));

TEST_F(SeaTest, EveryStepDrawsOneHeadingWhetherTheWhaleMovedOrNot)
{
    for (int speed : {1, 3, 5}) {
        for (unsigned seed : {3u, 11u, 2024u}) {
            // From (4, 1) heading up, the first step meets land at (4, 0), so the whale stays put
            // but still draws.
            PutWhale(4, 1, 0, speed); // the first step is blocked by land
            srand(seed);
            std::vector<int> draws;
            for (int i = 0; i <= speed; ++i)
                draws.push_back(rand());
            srand(seed);
            GWorld.Whale->Move(GWorld.Map, GWorld.GShip);
            // For speed s, Move uses exactly s draws and keeps the last as its heading. With speed
            // 3, say, draws 0 to 2 are used, the heading is draws[2] % 4, and the next rand()
            // returns draws[3].
            EXPECT_EQ(GWorld.Whale->direction, draws[speed - 1] % 4) << "speed " << speed << " seed " << seed;
            EXPECT_EQ(rand(), draws[speed]) << "speed " << speed << " seed " << seed;
        }
    }
}

// Replaying the heading draws by hand: the whale follows the first heading for the first step and each drawn
// heading for the next.
TEST_F(SeaTest, WhaleFollowsTheHeadingsItDraws)
{
    for (unsigned seed = 1; seed <= 50; ++seed) {
        PutWhale(7, 7, 2, 5);
        srand(seed);
        int x = 7, y = 7, direction = 2;
        for (int step = 0; step < 5; ++step) {
            // Heading 1 adds one to x and 3 subtracts one; heading 2 adds one to y and 0 subtracts
            // one.
            const int nx = x + (direction == 1) - (direction == 3);
            const int ny = y + (direction == 2) - (direction == 0);
            const short kind = GWorld.Map->At(nx, ny)->type;
            if (kind == ShallowWater || kind == DeepWater) {
                x = nx;
                y = ny;
            }
            direction = rand() % 4;
        }
        srand(seed);
        GWorld.Whale->Move(GWorld.Map, GWorld.GShip);
        ASSERT_EQ(GWorld.Whale->x, x) << "seed " << seed;
        ASSERT_EQ(GWorld.Whale->y, y) << "seed " << seed;
    }
}

// Many turns with ships scattered about: the whale stays on free water and never goes further than its speed.
TEST_F(SeaTest, WanderingStaysOnFreeWaterWithinSpeed)
{
    sea::AddShip(5, 5);
    sea::AddShip(9, 3);
    sea::AddShip(12, 12);
    srand(99);
    PutWhale(6, 6, 0, 5);
    for (int turn = 0; turn < 2000; ++turn) {
        const int x = GWorld.Whale->x, y = GWorld.Whale->y;
        GWorld.Whale->Move(GWorld.Map, GWorld.GShip);
        // The whale is never further than its speed of 5, counted in grid steps.
        ASSERT_LE(std::abs(GWorld.Whale->x - x) + std::abs(GWorld.Whale->y - y), 5) << "turn " << turn;
        const short kind = GWorld.Map->At(GWorld.Whale->x, GWorld.Whale->y)->type;
        ASSERT_TRUE(kind == ShallowWater || kind == DeepWater) << "turn " << turn;
        for (const CShip* ship : GWorld.GShip)
            ASSERT_FALSE(ship->x == GWorld.Whale->x && ship->y == GWorld.Whale->y) << "turn " << turn;
    }
}

TEST_F(SeaTest, WhaleIsBoxedInByShipsOnAllSides)
{
    // Ships stand above, right of, below and left of (5, 5), so every step is blocked for all 20
    // calls.
    sea::AddShip(5, 4);
    sea::AddShip(6, 5);
    sea::AddShip(5, 6);
    sea::AddShip(4, 5);
    srand(8);
    PutWhale(5, 5, 1, 5);
    for (int turn = 0; turn < 20; ++turn) {
        GWorld.Whale->Move(GWorld.Map, GWorld.GShip);
        ASSERT_EQ(GWorld.Whale->x, 5);
        ASSERT_EQ(GWorld.Whale->y, 5);
    }
}

// The whale's square: 65 by 65 in (200, 0, 0), its top left at the tile's screen corner.
TEST_F(SeaTest, WhaleSquareCoversItsTileAndOneMorePixelRightAndBelow)
{
    struct SView {
        int ox, oy;
    };
    for (SView view : {SView{0, 0}, SView{100, 40}}) {
        clear_to_color(buffer, 0);
        ofX = view.ox;
        ofY = view.oy;
        PutWhale(3, 4, 0, 5);
        DrawWhale(*GWorld.Whale);
        const int red = makecol(200, 0, 0);
        // A tile is 64 pixels on screen and shifted by the view offset, so with offset (100, 40)
        // tile (3, 4) starts at (92, 216).
        const int left = 3 * 64 - view.ox, top = 4 * 64 - view.oy;
        // CountColour includes both corners: left to left + 64 spans 65 pixels, so the square is
        // one pixel wider and taller than the tile.
        EXPECT_EQ(sea::CountColour(buffer, left, top, left + 64, top + 64, red), 65 * 65);
        // Counting over the whole 800 by 600 buffer gives the same number, so DrawWhale paints no
        // red anywhere else.
        EXPECT_EQ(sea::CountColour(buffer, 0, 0, 799, 599, red), 65 * 65) << "nothing outside the square";
        // The buffer was cleared to 0, so 0 just outside the square shows it ends where expected.
        EXPECT_EQ(getpixel(buffer, left - 1, top), 0);
        EXPECT_EQ(getpixel(buffer, left + 65, top), 0);
        EXPECT_EQ(getpixel(buffer, left, top + 65), 0);
    }
}

} // namespace
