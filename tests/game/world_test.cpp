/*
 * Checks how the world is built, torn down and reset in the shared GWorld. It covers the standard
 * 15 by 15 layout, tile by tile, and the four ports with their names and places. It covers the two
 * shop offers, placed from the icon sizes passed in, and the fixed order in which building draws
 * its random numbers. Tests that need a particular build call ReleaseWorld first and then
 * BuildSeaMap and BuildWorldRest themselves. The last test dirties world, network, view and input
 * state and checks that ResetWorldForTests brings back the same seeded world each time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/startup.h"
#include "game/buy.h"
#include "game/map.h"
#include "game/port.h"
#include "game/whale.h"
#include "game/world.h"
#include "net/session.h"
#include "screens/widgets.h"
#include "support/sea_world.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

using sea::SeaTest;

// --- The terrain of the standard layout ----------------------------------------------------------------------

struct SLayoutCase {
    int x, y;
    short type;
};

class LayoutTest : public SeaTest, public ::testing::WithParamInterface<SLayoutCase> {};

TEST_P(LayoutTest, TileHasItsKind)
{
    const SLayoutCase& c = GetParam();
    EXPECT_EQ(GWorld.Map->At(c.x, c.y)->type, c.type);
}

INSTANTIATE_TEST_SUITE_P(
    Tiles, LayoutTest,
    ::testing::Values(
        // corners and the ring beside the ports
        SLayoutCase{0, 0, Land}, SLayoutCase{14, 0, Land}, SLayoutCase{0, 14, Land}, SLayoutCase{14, 14, Land},
        SLayoutCase{6, 0, Land}, SLayoutCase{8, 0, Land}, SLayoutCase{6, 14, Land}, SLayoutCase{8, 14, Land},
        SLayoutCase{0, 6, Land}, SLayoutCase{0, 8, Land}, SLayoutCase{14, 6, Land}, SLayoutCase{14, 8, Land},
        // ports
        SLayoutCase{7, 0, Port}, SLayoutCase{7, 14, Port}, SLayoutCase{0, 7, Port}, SLayoutCase{14, 7, Port},
        // shallow water
        SLayoutCase{1, 1, ShallowWater}, SLayoutCase{13, 13, ShallowWater}, SLayoutCase{3, 7, ShallowWater},
        SLayoutCase{11, 7, ShallowWater}, SLayoutCase{3, 3, ShallowWater}, SLayoutCase{11, 11, ShallowWater},
        SLayoutCase{7, 1, ShallowWater}, SLayoutCase{13, 7, ShallowWater},
        // deep water
        SLayoutCase{4, 4, DeepWater}, SLayoutCase{10, 10, DeepWater}, SLayoutCase{7, 7, DeepWater},
        SLayoutCase{4, 10, DeepWater}, SLayoutCase{10, 4, DeepWater}));

// The rule behind the table, checked on every tile together with the tile's own position and fish bands.
TEST_F(SeaTest, EveryTileFollowsTheLayoutRule)
{
    // The rule: a port stands in the middle of each edge, the rest of the edge is land, the 7 by 7
    // square from 4 to 10 is deep water, and everything else is shallow water.
    auto isPort = [](int x, int y) {
        return (x == 7 && (y == 0 || y == 14)) || (y == 7 && (x == 0 || x == 14));
    };
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            short expected = ShallowWater;
            if (isPort(x, y))
                expected = Port;
            else if (x == 0 || y == 0 || x == 14 || y == 14)
                expected = Land;
            else if (x >= 4 && x <= 10 && y >= 4 && y <= 10)
                expected = DeepWater;
            const STile& t = *GWorld.Map->At(x, y);
            EXPECT_EQ(t.type, expected) << x << "," << y;
            // Each tile keeps its own coordinates, so a tile reached through a pointer still knows
            // where it is.
            EXPECT_EQ(t.x, x);
            EXPECT_EQ(t.y, y);
            // Ports and land are not checked for the fish values.
            if (expected == ShallowWater) {
                EXPECT_EQ(t.otherLimit, 85);
                EXPECT_EQ(t.shallowSmallLimit, 42);
            } else if (expected == DeepWater) {
                EXPECT_EQ(t.otherLimit, 30);
                EXPECT_EQ(t.shallowSmallLimit, 200);
            }
        }
    }
}

TEST_F(SeaTest, PortsAreCreatedInOrderOnTheirTiles)
{
    struct SExpected {
        const char* name;
        int x, y;
    };
    const SExpected expected[] = {
        {"Port Royale", 7, 0}, {"Port Fargo", 7, 14}, {"Port Aviles", 0, 7}, {"Port Huelva", 14, 7}};
    // The count GPorts must match the size of GPort.
    EXPECT_EQ(GWorld.GPorts, 4);
    ASSERT_EQ(GWorld.GPort.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(GWorld.GPort[i]->name, expected[i].name);
        EXPECT_EQ(GWorld.GPort[i]->x, expected[i].x);
        EXPECT_EQ(GWorld.GPort[i]->y, expected[i].y);
        EXPECT_EQ(GWorld.Map->At(expected[i].x, expected[i].y)->type, Port);
    }
}

// --- The shop offers -----------------------------------------------------------------------------------------

TEST_F(SeaTest, OffersSitAtTheirPlacesWithTheSizesOfTheirIcons)
{
    // The world is rebuilt with icon sizes 48 by 40 and 30 by 36, which become the offers' width
    // and height. The positions (173, 220) and (263, 220) are fixed, and both prices start at 0.
    ReleaseWorld();
    BuildSeaMap(GWorld);
    BuildWorldRest(GWorld, {48, 40}, {30, 36});

    ASSERT_EQ(GWorld.Buy.size(), 2u);
    EXPECT_EQ(GWorld.Buy[0]->type, BuySize);
    EXPECT_EQ(GWorld.Buy[0]->x, 173);
    EXPECT_EQ(GWorld.Buy[0]->y, 220);
    EXPECT_EQ(GWorld.Buy[0]->width, 48);
    EXPECT_EQ(GWorld.Buy[0]->height, 40);
    EXPECT_EQ(GWorld.Buy[0]->price, 0);
    EXPECT_EQ(GWorld.Buy[1]->type, BuyHarpoon);
    EXPECT_EQ(GWorld.Buy[1]->x, 263);
    EXPECT_EQ(GWorld.Buy[1]->y, 220);
    EXPECT_EQ(GWorld.Buy[1]->width, 30);
    EXPECT_EQ(GWorld.Buy[1]->height, 36);
    EXPECT_EQ(GWorld.Buy[1]->price, 0);
}

TEST_F(SeaTest, OffersWithoutIconsHaveNoSize)
{
    // In the fixture's own build no icon sizes are passed, so the offers have no size.
    ASSERT_EQ(GWorld.Buy.size(), 2u);
    EXPECT_EQ(GWorld.Buy[0]->width, 0);
    EXPECT_EQ(GWorld.Buy[1]->height, 0);
}

// --- Random draws --------------------------------------------------------------------------------------------

// The layout draws two numbers per port (space, then fee), in port order, then the whale's column, row and
// heading, and nothing else: replaying the same seed by hand gives the same values.
TEST_F(SeaTest, LayoutDrawsItsRandomNumbersInTheFixedOrder)
{
    for (unsigned seed : {1u, 7u, 4242u, 99991u}) {
        ReleaseWorld();
        srand(seed);
        // Replaying the same seed from the very first draw still lines up afterwards, so
        // BuildSeaMap takes no random numbers and the first one goes to port 0.
        BuildSeaMap(GWorld);
        BuildWorldRest(GWorld);

        srand(seed);
        std::vector<int> draws;
        // Only draws 0 to 10 are used below; draw 11 is taken but not checked.
        for (int i = 0; i < 12; ++i)
            draws.push_back(rand());
        for (int i = 0; i < 4; ++i) {
            // Port i uses draws 2i and 2i + 1: docking space comes out in 1..5 and the fee in
            // 5..9.
            EXPECT_EQ(GWorld.GPort[i]->dockingSpace, draws[2 * i] % 5 + 1) << "seed " << seed << " port " << i;
            EXPECT_EQ(GWorld.GPort[i]->dockingFee, draws[2 * i + 1] % 5 + 5) << "seed " << seed << " port " << i;
        }
        // Draws 8, 9 and 10 give the whale column 1..13, row 1..13 and heading 0..3. The speed is
        // not drawn; it is always 5.
        EXPECT_EQ(GWorld.Whale->x, draws[8] % 13 + 1) << "seed " << seed;
        EXPECT_EQ(GWorld.Whale->y, draws[9] % 13 + 1) << "seed " << seed;
        EXPECT_EQ(GWorld.Whale->direction, draws[10] % 4) << "seed " << seed;
        EXPECT_EQ(GWorld.Whale->speed, 5);
    }
}

TEST_F(SeaTest, WhaleAlwaysStartsOnWater)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        ReleaseWorld();
        srand(seed);
        BuildSeaMap(GWorld);
        BuildWorldRest(GWorld);
        const short type = GWorld.Map->At(GWorld.Whale->x, GWorld.Whale->y)->type;
        ASSERT_TRUE(type == ShallowWater || type == DeepWater) << "seed " << seed;
        ASSERT_GE(GWorld.Whale->direction, 0);
        ASSERT_LT(GWorld.Whale->direction, 4);
    }
}

// --- Release and reset ---------------------------------------------------------------------------------------

TEST_F(SeaTest, ReleaseWorldEmptiesEverythingAndCanRunTwice)
{
    sea::AddShip(3, 3);
    // stSelected points into the map, so ReleaseWorld must clear it along with the map.
    stSelected = GWorld.Map->At(3, 3);
    ReleaseWorld();
    EXPECT_TRUE(GWorld.GShip.empty());
    EXPECT_TRUE(GWorld.GPort.empty());
    EXPECT_TRUE(GWorld.Buy.empty());
    EXPECT_EQ(stSelected, nullptr);
    EXPECT_EQ(GWorld.Map, nullptr);
    EXPECT_EQ(GWorld.Whale, nullptr);
    // A second release on an already empty world leaves Map null.
    ReleaseWorld();
    EXPECT_EQ(GWorld.Map, nullptr);
}

TEST_F(SeaTest, ResetGivesTheSameKnownWorldEveryTime)
{
    // These values come from the fixture's seeded build and serve as the reference after the
    // reset.
    const int wx = GWorld.Whale->x, wy = GWorld.Whale->y, wd = GWorld.Whale->direction;
    const int space = GWorld.GPort[2]->dockingSpace, fee = GWorld.GPort[2]->dockingFee;

    sea::AddShip(5, 5);
    GWorld.GTurn = 1;
    GWorld.GTurnNR = 9;
    GNet.PlayerID = 2;
    ofX = 40;
    ofY = 60;
    LB_Down = LB_Hold = true;
    stSelected = GWorld.Map->At(5, 5);
    GNet.NetStatus = "Hosting on 10.0.0.1";
    // Moving the whale changes its place and heading, so the comparison below shows the reset
    // rebuilt it rather than left it alone.
    GWorld.Whale->Move(GWorld.Map, GWorld.GShip);

    ResetWorldForTests();
    EXPECT_EQ(GWorld.Whale->x, wx);
    EXPECT_EQ(GWorld.Whale->y, wy);
    EXPECT_EQ(GWorld.Whale->direction, wd);
    EXPECT_EQ(GWorld.GPort[2]->dockingSpace, space);
    EXPECT_EQ(GWorld.GPort[2]->dockingFee, fee);
    EXPECT_TRUE(GWorld.GShip.empty());
    EXPECT_EQ(GWorld.GPort.size(), 4u);
    EXPECT_EQ(GWorld.Buy.size(), 2u);
    EXPECT_EQ(GWorld.GTurn, 0);
    // After the reset the turn number starts at 1 and the turn goes to player 0.
    EXPECT_EQ(GWorld.GTurnNR, 1);
    EXPECT_EQ(GNet.PlayerID, 0);
    EXPECT_EQ(ofX, 0);
    EXPECT_EQ(ofY, 0);
    EXPECT_FALSE(LB_Down);
    EXPECT_FALSE(LB_Hold);
    EXPECT_EQ(stSelected, nullptr);
    EXPECT_TRUE(GNet.NetStatus.empty());
}

} // namespace
