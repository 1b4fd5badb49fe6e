// The active player's orders: moves within reach, what blocks them, the click latch, and the whale.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/main_loop.h"
#include "game/map.h"
#include "game/orders.h"
#include "game/ship.h"
#include "game/whale.h"
#include "net/session.h"
#include "screens/orders.h"
#include "screens/whale_hunt.h"
#include "screens/widgets.h"
#include "support/loopback_observer.h"
#include "support/play_world.h"
#include "view/input.h"
#include "view/resources.h"
#include "view/side_panel.h"

namespace {

using play::PlayTest;

// A press on tile (x, y) that no consumer has taken yet, the button held and the pointer inside the map view
// (away from every button of the modal screens).
void PressOnTile(int x, int y)
{
    stSelected = GWorld.Map->At(x, y);
    mouse_x = 100;
    mouse_y = 100;
    mouse_b = 1;
    LB_Down = true;
    LB_Hold = false;
}

class OrdersTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        // Keep the whale out of the way unless a test puts it somewhere.
        GWorld.Whale->x = 1;
        GWorld.Whale->y = 13;
    }
};

struct SReachCase {
    const char* what;
    int fromX, fromY, ap;
    int otherX, otherY;  // another ship, or -1
    int toX, toY;
    bool moves;
    int apAfter;
};

class ReachTest : public OrdersTest, public ::testing::WithParamInterface<SReachCase> {};

TEST_P(ReachTest, MovesOnlyWithinReachOntoAFreeWaterOrPortTile)
{
    const SReachCase& c = GetParam();
    CShip* ship = play::AddShip(c.fromX, c.fromY);
    ship->ap = static_cast<short>(c.ap);
    if (c.otherX >= 0)
        play::AddShip(c.otherX, c.otherY, "Other");

    PressOnTile(c.toX, c.toY);
    ShipThink(*ship);

    if (c.moves) {
        EXPECT_EQ(ship->x, c.toX);
        EXPECT_EQ(ship->y, c.toY);
        EXPECT_TRUE(LB_Hold) << "a move uses up the press";
    } else {
        EXPECT_EQ(ship->x, c.fromX);
        EXPECT_EQ(ship->y, c.fromY);
        EXPECT_FALSE(LB_Hold) << "a press that gives no order stays open";
    }
    EXPECT_EQ(ship->ap, c.apAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ReachTest,
    ::testing::Values(SReachCase{"two tiles east for both points", 5, 5, 2, -1, -1, 7, 5, true, 0},
                      SReachCase{"three tiles away is out of reach", 5, 5, 2, -1, -1, 7, 6, false, 2},
                      SReachCase{"one tile costs one point", 5, 5, 2, -1, -1, 5, 4, true, 1},
                      SReachCase{"a ship between does not block", 5, 5, 2, 6, 5, 7, 5, true, 0},
                      SReachCase{"from the port past land", 7, 0, 2, -1, -1, 6, 1, true, 0},
                      SReachCase{"onto a port tile", 7, 1, 2, -1, -1, 7, 0, true, 1},
                      SReachCase{"land within reach", 1, 1, 2, -1, -1, 0, 1, false, 2},
                      SReachCase{"the own tile", 5, 5, 2, -1, -1, 5, 5, false, 2},
                      SReachCase{"a tile with another ship", 5, 5, 2, 6, 5, 6, 5, false, 2},
                      SReachCase{"no points left", 5, 5, 0, -1, -1, 5, 6, false, 0},
                      SReachCase{"a long move across the sea", 2, 2, 20, -1, -1, 12, 12, true, 0}),
    [](const ::testing::TestParamInfo<SReachCase>& info) { return play::CaseName(info.param.what); });

TEST_F(OrdersTest, FromTheMiddleOfTheSeaTwoPointsReachExactlyTheTwelveNearTiles)
{
    CShip* ship = play::AddShip(5, 5);
    int reached = 0;
    for (int x = 0; x < CMap::Size; ++x) {
        for (int y = 0; y < CMap::Size; ++y) {
            ship->x = 5;
            ship->y = 5;
            ship->ap = 2;
            PressOnTile(x, y);
            ShipThink(*ship);
            const int d = std::abs(x - 5) + std::abs(y - 5);
            const bool expected = d >= 1 && d <= 2;
            EXPECT_EQ(ship->x == x && ship->y == y && !(x == 5 && y == 5), expected) << x << "," << y;
            if (expected) {
                EXPECT_EQ(ship->ap, 2 - d) << x << "," << y;
            }
            reached += expected;
        }
    }
    EXPECT_EQ(reached, 12);
}

TEST_F(OrdersTest, NoOrderWithoutASelectionOrWithoutAFreshPress)
{
    CShip* ship = play::AddShip(5, 5);

    stSelected = nullptr;
    LB_Down = true;
    mouse_x = 100;
    ShipThink(*ship);
    EXPECT_EQ(ship->x, 5);

    PressOnTile(6, 5);
    LB_Hold = true;  // an earlier consumer took this press
    ShipThink(*ship);
    EXPECT_EQ(ship->x, 5);

    PressOnTile(6, 5);
    LB_Down = false;  // the button is up
    ShipThink(*ship);
    EXPECT_EQ(ship->x, 5);
}

TEST_F(OrdersTest, OnlyTheMachineOfThePlayerToMoveTakesOrders)
{
    play::AddShip(2, 2, "Host");
    CShip* ship = play::AddShip(5, 5, "Joiner");
    GWorld.GTurn = 1;
    GNet.PlayerID = 0;
    PressOnTile(6, 5);
    ShipThink(*ship);
    EXPECT_EQ(ship->x, 5);
    EXPECT_FALSE(LB_Hold);

    GNet.PlayerID = 1;
    ShipThink(*ship);
    EXPECT_EQ(ship->x, 6);
}

// --- Where the pointer is -------------------------------------------------------------------------------------

// The view is scrolled down 200 pixels; the ship lies on (8, 4) with 4 points, and the pointer has last rested
// on the sea over (8, 5). Then the button goes down at `press`: over the top bar or the panel the hover keeps
// (8, 5) selected, over the strip of the panel left of x 635 it selects the tile beneath, (9, 7).
struct SPressCase {
    const char* what;
    int pressX, pressY;
    int toX, toY;  // where the ship ends; (8, 4) when no order is given
};

class PressPlaceTest : public OrdersTest, public ::testing::WithParamInterface<SPressCase> {
protected:
    CShip* HoverThenPress(int x, int y)
    {
        CShip* ship = play::AddShip(8, 4);
        ship->ap = 4;
        ofY = 200;
        mouse_x = 8 * 64 + 32;
        mouse_y = 5 * 64 + 32 - ofY;
        RunTick();
        EXPECT_EQ(stSelected, GWorld.Map->At(8, 5));
        mouse_x = x;
        mouse_y = y;
        mouse_b = 1;
        RunTick();  // the latch and the hover see the press
        RunTick();  // the orders act on it
        return ship;
    }
};

TEST_P(PressPlaceTest, OrdersComeOnlyFromTheVisibleSea)
{
    const SPressCase& c = GetParam();
    CShip* ship = HoverThenPress(c.pressX, c.pressY);
    EXPECT_EQ(ship->x, c.toX);
    EXPECT_EQ(ship->y, c.toY);
    const bool moved = c.toX != 8 || c.toY != 4;
    EXPECT_EQ(ship->ap, moved ? 4 - (std::abs(c.toX - 8) + std::abs(c.toY - 4)) : 4);
}

INSTANTIATE_TEST_SUITE_P(Places, PressPlaceTest,
                         ::testing::Values(SPressCase{"the top bar", 544, 10, 8, 4},
                                           SPressCase{"the top bars lowest row", 544, 32, 8, 4},
                                           SPressCase{"the top bar over the panel", 640, 20, 8, 4},
                                           SPressCase{"the panel strip", 630, 300, 8, 4},
                                           SPressCase{"the panel strips left column", 627, 300, 8, 4},
                                           SPressCase{"the panel", 700, 300, 8, 4},
                                           SPressCase{"the seas top row", 544, 33, 8, 3},
                                           SPressCase{"the seas right column", 626, 300, 9, 7}),
                         [](const ::testing::TestParamInfo<SPressCase>& info) {
                             return play::CaseName(info.param.what);
                         });

TEST_F(PressPlaceTest, APressOnTheTopBarDoesNotAttackTheWhaleLastHovered)
{
    GWorld.Whale->x = 8;
    GWorld.Whale->y = 5;
    key[KEY_ENTER] = 1;  // would close the result screen at once
    srand(2);
    CShip* ship = HoverThenPress(544, 10);
    ship->size = 5;
    ship->harpoons = 1;
    RunTick();  // the button is still held, and the armed ship would attack now
    EXPECT_EQ(ship->harpoons, 1);
    EXPECT_EQ(ship->ap, 4);
}

TEST_F(OrdersTest, DraggingFromOutOfReachOntoReachMovesOncePerPress)
{
    CShip* ship = play::AddShip(5, 5);
    ship->ap = 2;
    PressOnTile(8, 5);  // three away
    ShipThink(*ship);
    EXPECT_EQ(ship->x, 5);

    stSelected = GWorld.Map->At(7, 5);  // the button is still held
    ShipThink(*ship);
    EXPECT_EQ(ship->x, 7);
    EXPECT_EQ(ship->ap, 0);

    ship->ap = 2;  // even with points left, the same press gives no second move
    stSelected = GWorld.Map->At(8, 5);
    ShipThink(*ship);
    EXPECT_EQ(ship->x, 7);
}

TEST_F(OrdersTest, TheMainLoopMovesTheShipToTheClickedTile)
{
    CShip* ship = play::AddShip(5, 5);
    mouse_x = 7 * 64 + 32;
    mouse_y = 5 * 64 + 32;
    mouse_b = 1;
    RunTick();  // the hover selection and the click latch see the press
    EXPECT_EQ(ship->x, 5);
    RunTick();  // the orders act on what the earlier tick saw
    EXPECT_EQ(ship->x, 7);
    EXPECT_EQ(ship->ap, 0);
    RunTick();
    EXPECT_EQ(ship->x, 7);
}

// Space brings this machine's own ship into the middle of the view, whoever holds the turn.
TEST_F(OrdersTest, SpaceCentresTheViewOnTheOwnShip)
{
    struct Case {
        const char* what;
        int player;
        int ofX, ofY;
    };
    const Case cases[] = {
        {"the host's ship in the middle", 0, 160, 160},
        {"a joiner's ship near the bottom right", 1, 340, 360},
    };
    play::AddShip(7, 7);
    play::AddShip(13, 14);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GNet.PlayerID = c.player;
        ofX = 0;
        ofY = 0;
        RunTick();
        EXPECT_EQ(ofX, 0) << "nothing without Space";
        key[KEY_SPACE] = 1;
        RunTick();
        key[KEY_SPACE] = 0;
        EXPECT_EQ(ofX, c.ofX);
        EXPECT_EQ(ofY, c.ofY);
    }
    GNet.PlayerID = 0;
}

TEST_F(OrdersTest, EveryMoveSendsTheWholeShip)
{
    play::CLoopbackObserver observer;
    ASSERT_TRUE(observer.Start());
    CShip* ship = play::AddShip(5, 5);
    ship->gold = 77;
    PressOnTile(6, 5);
    ShipThink(*ship);
    PressOnTile(6, 4);
    ShipThink(*ship);
    PressOnTile(9, 9);  // out of reach: nothing sent
    ShipThink(*ship);

    const auto states = play::DecodeAll<SShipState>(observer.Received());
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].x, 6);
    EXPECT_EQ(states[0].y, 5);
    EXPECT_EQ(states[0].ap, 1);
    EXPECT_EQ(states[1].x, 6);
    EXPECT_EQ(states[1].y, 4);
    EXPECT_EQ(states[1].ap, 0);
    EXPECT_EQ(states[1].gold, 77);
}

// --- The whale's tile ------------------------------------------------------------------------------------------

// A seed whose roll (two draws of 0 to 74, added) stays below a capture; checked where it is used.
const unsigned EscapeSeed = 2;

int RollAfterSeed(unsigned seed)
{
    srand(seed);
    const int first = rand() % 75;
    const int second = rand() % 75;
    return first + second;
}

struct SWhaleCase {
    const char* what;
    int size, harpoons;
    bool attacks;
};

class WhaleClickTest : public OrdersTest, public ::testing::WithParamInterface<SWhaleCase> {};

TEST_P(WhaleClickTest, OnlyABigArmedShipAttacksAndNoShipEntersTheWhalesTile)
{
    const SWhaleCase& c = GetParam();
    ASSERT_LT(RollAfterSeed(EscapeSeed), CaptureRoll);
    play::CLoopbackObserver observer;
    ASSERT_TRUE(observer.Start());
    CShip* ship = play::AddShip(5, 5);
    ship->size = static_cast<short>(c.size);
    ship->harpoons = c.harpoons;
    ship->ap = 3;
    GWorld.Whale->x = 8;
    GWorld.Whale->y = 5;

    key[KEY_ENTER] = 1;  // closes the result screen at its first frame
    srand(EscapeSeed);
    ShowHint("");
    PressOnTile(8, 5);
    ShipThink(*ship);
    // A ship unfit to hunt is told what it takes; one that attacks is not.
    EXPECT_EQ(HintText(), c.attacks ? "" : WhaleHuntText);

    EXPECT_EQ(ship->x, 5);
    EXPECT_EQ(ship->y, 5);
    EXPECT_FALSE(LB_Hold) << "neither an attack nor a refusal uses up the press";
    EXPECT_EQ(GWorld.Whale->x, 8);
    EXPECT_EQ(GWorld.Whale->y, 5);
    const auto messages = observer.Received();
    if (c.attacks) {
        EXPECT_EQ(ship->ap, 0);
        EXPECT_EQ(ship->harpoons, c.harpoons - 1);
        const auto states = play::DecodeAll<SShipState>(messages);
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(states[0].ap, 0);
        EXPECT_EQ(states[0].harpoons, c.harpoons - 1);
        EXPECT_EQ(play::CountId(messages, ID_GAME_WON), 0);
    } else {
        EXPECT_EQ(ship->ap, 3);
        EXPECT_EQ(ship->harpoons, c.harpoons);
        EXPECT_TRUE(messages.empty());
    }
    EXPECT_TRUE(GNet.Game);
}

INSTANTIATE_TEST_SUITE_P(Ships, WhaleClickTest,
                         ::testing::Values(SWhaleCase{"size 4 with a harpoon", 4, 1, false},
                                           SWhaleCase{"size 5 without harpoons", 5, 0, false},
                                           SWhaleCase{"size 5 with one harpoon", 5, 1, true},
                                           SWhaleCase{"size 6 with two harpoons", 6, 2, true}),
                         [](const ::testing::TestParamInfo<SWhaleCase>& info) {
                             return play::CaseName(info.param.what);
                         });

TEST_F(OrdersTest, TheWhaleOutOfReachIsNotAttacked)
{
    CShip* ship = play::AddShip(5, 5);
    ship->size = 5;
    ship->harpoons = 1;
    ship->ap = 2;
    GWorld.Whale->x = 8;
    GWorld.Whale->y = 5;
    PressOnTile(8, 5);
    ShipThink(*ship);
    EXPECT_EQ(ship->harpoons, 1);
    EXPECT_EQ(ship->ap, 2);

    // Out of reach too, a ship unfit to hunt is told what it takes.
    ShowHint("");
    ship->size = 4;
    ShipThink(*ship);
    EXPECT_EQ(HintText(), WhaleHuntText);
    ShowHint("");
}

} // namespace
