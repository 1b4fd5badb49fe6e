// The end of a turn: the rotation, the turn number, the refill, what is sent, and the host passing over the
// turns of players who have left.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "game/ship.h"
#include "game/whale.h"
#include "net/handlers.h"
#include "net/messages.h"
#include "net/session.h"
#include "screens/widgets.h"
#include "support/loopback_observer.h"
#include "support/play_world.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

using play::PlayTest;

// Each test builds its own fleet with AddShips, and reads the ships back as GWorld.GShip[0], [1]
// and so on in the order they were added.
class TurnTest : public PlayTest {
protected:
    // n ships on separate tiles, each with 4 action points per turn and 1 left.
    void AddShips(int n)
    {
        for (int i = 0; i < n; ++i) {
            // Ships sit two columns apart on row 3, at (2, 3), (4, 3), (6, 3) and so on, so no two
            // share a tile.
            CShip* ship = play::AddShip(2 + 2 * i, 3);
            // Setting apMax 4 with ap 1 makes the refill visible: the ship that gets the turn
            // jumps from 1 to 4, and any other stays at 1.
            ship->apMax = 4;
            ship->ap = 1;
        }
    }
};

// One rotation: with `players` ships, ending the turn of index `from` must hand it to index `to`.
struct SRotationCase {
    int players, from, to;
};

class RotationTest : public TurnTest, public ::testing::WithParamInterface<SRotationCase> {};

TEST_P(RotationTest, TheTurnPassesToTheNextIndexAndWrapsToTheHost)
{
    const SRotationCase& c = GetParam();
    AddShips(c.players);
    GWorld.GTurn = static_cast<short>(c.from);
    // This machine is made the player whose turn is ending.
    GNet.PlayerID = c.from;
    // Any start works; 7 becoming 8 shows one increment per TurnSummary.
    GWorld.GTurnNR = 7;

    TurnSummary();

    EXPECT_EQ(GWorld.GTurn, c.to);
    EXPECT_EQ(GWorld.GTurnNR, 8);
    EXPECT_EQ(GWorld.GShip[c.to]->ap, 4) << "the next player starts with a full turn";
    // With a single ship, the ending ship is also the next one and gets refilled, so this check
    // only holds when the two differ.
    if (c.from != c.to) {
        EXPECT_EQ(GWorld.GShip[c.from]->ap, 1) << "the ending ship keeps what it had left";
    }
}

// {3, 2, 0} is the last index wrapping to the host; {1, 0, 0} is a lone host keeping its own turn.
INSTANTIATE_TEST_SUITE_P(Players, RotationTest,
                         ::testing::Values(SRotationCase{1, 0, 0}, SRotationCase{2, 0, 1}, SRotationCase{2, 1, 0},
                                           SRotationCase{3, 0, 1}, SRotationCase{3, 1, 2}, SRotationCase{3, 2, 0}));

TEST_F(TurnTest, TheTurnNumberCountsPlayerTurnsNotRotations)
{
    AddShips(3);
    for (int i = 0; i < 3; ++i)
        TurnSummary();
    EXPECT_EQ(GWorld.GTurn, 0);
    EXPECT_EQ(GWorld.GTurnNR, 4);

    // The test deletes the ships before clearing the list, so replacing the fleet by hand leaks
    // nothing.
    for (CShip* ship : GWorld.GShip)
        delete ship;
    GWorld.GShip.clear();
    AddShips(2);
    GWorld.GTurn = 0;
    GWorld.GTurnNR = 1;
    TurnSummary();
    TurnSummary();
    EXPECT_EQ(GWorld.GTurn, 0);
    EXPECT_EQ(GWorld.GTurnNR, 3);
}

TEST_F(TurnTest, TheWhaleMakesOneMoveWithTheEndingMachinesNumbers)
{
    AddShips(2);
    // A copy of the whale, moved once under seed 99, gives the place that TurnSummary must reach
    // under the same seed.
    CWhale expected(GWorld.Whale->x, GWorld.Whale->y, GWorld.Whale->direction, GWorld.Whale->speed);
    srand(99);
    expected.Move(GWorld.Map, GWorld.GShip);
    // This rules out a seed under which the whale stays put, because then a TurnSummary that never
    // moved the whale would pass.
    ASSERT_TRUE(expected.x != GWorld.Whale->x || expected.y != GWorld.Whale->y) << "a seed under which the whale gets somewhere";
    srand(99);
    TurnSummary();
    EXPECT_EQ(GWorld.Whale->x, expected.x);
    EXPECT_EQ(GWorld.Whale->y, expected.y);
    EXPECT_EQ(GWorld.Whale->direction, expected.direction);
}

TEST_F(TurnTest, TheEndingShipGoesOutBeforeTheRefillAndThenTheTurnState)
{
    play::CLoopbackObserver observer;
    ASSERT_TRUE(observer.Start());
    AddShips(1);  // alone: the ending ship is also the next one
    GWorld.GShip[0]->ap = 1;
    GWorld.GTurnNR = 5;

    TurnSummary();

    const auto messages = observer.Received();
    // Exactly two messages: the ending ship first, carrying the points it had left before the
    // refill, then the turn state.
    ASSERT_EQ(messages.size(), 2u);
    ASSERT_EQ(messages[0][0], ID_SHIP_STATE);
    ASSERT_EQ(messages[1][0], ID_TURN_STATE);
    const auto ships = play::DecodeAll<SShipState>(messages);
    ASSERT_EQ(ships.size(), 1u);
    EXPECT_EQ(ships[0].index, 0);
    EXPECT_EQ(ships[0].ap, 1) << "sent with the points left at the end";
    EXPECT_EQ(GWorld.GShip[0]->ap, 4) << "refilled afterwards";
    const auto turns = play::DecodeAll<STurnState>(messages);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0].turn, 0);
    EXPECT_EQ(turns[0].turnNR, 6);
    EXPECT_EQ(turns[0].whaleX, GWorld.Whale->x);
    EXPECT_EQ(turns[0].whaleY, GWorld.Whale->y);
    EXPECT_EQ(turns[0].whaleSpeed, GWorld.Whale->speed);
}

// Runs the host's message handling until `done` holds or a few seconds pass.
bool PumpUntil(const std::function<bool()>& done)
{
    // Each pass calls ProcessNetwork and then checks `done`, so a condition met during that call
    // is seen at once; after 5 s it returns false.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        ProcessNetwork();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST_F(TurnTest, TheHostEndsTheTurnOfAPlayerWhoHasLeft)
{
    play::CLoopbackObserver observer;
    ASSERT_TRUE(observer.Start());
    AddShips(1);

    // A second machine joins as player 1 and leaves again.
    CEndpoint* joiner = CEndpoint::Connect("127.0.0.1", GNet.Server->LocalPort(), 0);
    ASSERT_NE(joiner, nullptr);
    bool accepted = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Packets other than the accept reply are released and ignored while waiting.
    while (!accepted && std::chrono::steady_clock::now() < deadline) {
        if (SPacket* p = joiner->Receive()) {
            accepted = p->data[0] == ID_CONNECTION_REQUEST_ACCEPTED;
            joiner->DeallocatePacket(p);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(accepted);
    SPlayerJoin join;
    join.x = 9;
    join.y = 9;
    join.name = "Pip";
    const auto bytes = Encode(join);
    // The join is sent by hand from the bare endpoint, as a joining client would send it.
    joiner->Send(bytes.data(), bytes.size(), HIGH_PRIORITY, RELIABLE, 0, UNASSIGNED_PLAYER_ID, false);
    ASSERT_TRUE(PumpUntil([] { return GWorld.GShip.size() == 2; }));
    // Deleting the endpoint drops the connection, and the host must record player 1 as having
    // left.
    delete joiner;
    ASSERT_TRUE(PumpUntil([] { return PlayerHasLeft(1); }));
    // This drains the join reply, so only the turn states sent below are counted.
    observer.Received();  // the join reply

    GWorld.GTurn = 0;
    GWorld.GTurnNR = 10;
    GWorld.GShip[0]->ap = 0;
    // The host ends its own turn with no points left.
    TurnSummary();

    // The turn goes 0, then 1 (departed, passed over), then back to 0. That is two increments, 10
    // to 12, with one turn state sent for each.
    EXPECT_EQ(GWorld.GTurn, 0) << "the departed player's turn was passed over";
    EXPECT_EQ(GWorld.GTurnNR, 12);
    EXPECT_EQ(GWorld.GShip[0]->ap, 4);
    const auto turns = play::DecodeAll<STurnState>(observer.Received());
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_EQ(turns[0].turn, 1);
    EXPECT_EQ(turns[1].turn, 0);
    EXPECT_EQ(turns[1].turnNR, 12);
}

} // namespace
