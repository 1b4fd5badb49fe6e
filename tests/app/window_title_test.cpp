// The window's title tells a player whose window is in the background that the turn has come round.
#include <gtest/gtest.h>

#include <string>

#include "app/main_loop.h"
#include "game/ship.h"
#include "net/handlers.h"
#include "net/session.h"
#include "screens/widgets.h"
#include "support/machines.h"
#include "support/play_world.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

using play::PlayTest;
using play::SMachine;

const std::string YourTurn = "Tidewater - your turn";
const std::string Plain = "Tidewater";

// One situation to check: whether this machine hosts or has joined, how many ships exist, whose
// turn it is and which player this machine is, with the title expected; `what` names the generated
// test.
struct STitleCase {
    const char* what;
    bool server, joined;
    int ships, turn, player;
    bool yourTurn;
};

class TitleTest : public PlayTest, public ::testing::WithParamInterface<STitleCase> {};

TEST_P(TitleTest, YourTurnOnlyWhileThisMachinesPlayerHoldsTheTurn)
{
    // Each case builds its world from scratch: `ships` ships along row 3 from column 2, then the
    // network flags, the turn and this machine's player number.
    const STitleCase& c = GetParam();
    for (int i = 0; i < c.ships; ++i)
        play::AddShip(2 + i, 3);
    GNet.isServer = c.server;
    GNet.joined = c.joined;
    GWorld.GTurn = static_cast<short>(c.turn);
    GNet.PlayerID = c.player;
    EXPECT_EQ(WindowTitle(), c.yourTurn ? YourTurn : Plain);
}

// The last three cases show that a turn equal to the player is not enough: a client not yet
// joined, a world with no ship, and turn 4 with only two ships all keep the plain title.
INSTANTIATE_TEST_SUITE_P(
    Situations, TitleTest,
    ::testing::Values(STitleCase{"the host on its turn", true, false, 3, 0, 0, true},
                      STitleCase{"the host while another moves", true, false, 3, 2, 0, false},
                      STitleCase{"a client on its turn", false, true, 3, 2, 2, true},
                      STitleCase{"a client while the host moves", false, true, 3, 0, 2, false},
                      STitleCase{"a client before the hosts reply", false, false, 1, 0, 0, false},
                      STitleCase{"no ship yet", true, false, 0, 0, 0, false},
                      STitleCase{"a turn that names no ship", true, false, 2, 4, 4, false}),
    [](const ::testing::TestParamInfo<STitleCase>& info) { return play::CaseName(info.param.what); });

TEST_F(PlayTest, TheWindowIsRenamedOnlyWhenTheTitleChanges)
{
    // The second argument forces the rename; without it, repeating the current title returns false
    // and the window is left as it is.
    EXPECT_TRUE(GfxSetWindowTitle("Tidewater - a test", true));
    EXPECT_FALSE(GfxSetWindowTitle("Tidewater - a test"));
    EXPECT_TRUE(GfxSetWindowTitle("Tidewater - a test", true)) << "a new window is always named";

    play::AddShip(2, 3);  // the host alone: its turn
    EXPECT_TRUE(UpdateWindowTitle());
    EXPECT_FALSE(UpdateWindowTitle()) << "nothing changed since";
    // Clearing GNet.Game turns the title back to plain, which counts as a change.
    GNet.Game = false;
    EXPECT_TRUE(UpdateWindowTitle());
    EXPECT_EQ(WindowTitle(), Plain);
}

TEST_F(PlayTest, TheTitleFollowsTheTurnAroundTheTable)
{
    play::CMachines net;
    SMachine& host = net.AddHost("Ahab");
    ASSERT_NE(host.net.Server, nullptr);
    SMachine& stubb = net.AddClient("Stubb");
    // Reads WindowTitle inside net.On for machine `m`, so each check sees that machine's own turn
    // and flags.
    auto title = [&net](SMachine& m) {
        std::string t;
        net.On(m, [&t] { t = WindowTitle(); });
        return t;
    };
    EXPECT_EQ(title(stubb), Plain) << "not joined yet";
    // Pumps until the client has joined and holds both ships; from then on, turn 0 belongs to the
    // host.
    ASSERT_TRUE(net.PumpUntil([&] { return stubb.net.joined && stubb.ships.size() == 2; }));
    EXPECT_EQ(title(host), YourTurn);
    EXPECT_EQ(title(stubb), Plain);

    // The host's title drops at once when it ends its turn, while the client's changes only after
    // pumping delivers turn 1.
    net.On(host, [] { TurnSummary(); });
    EXPECT_EQ(title(host), Plain) << "at once on the machine that ends the turn";
    ASSERT_TRUE(net.PumpUntil([&] { return stubb.turn == 1; }));
    EXPECT_EQ(title(stubb), YourTurn) << "when the turn state arrives";

    net.On(stubb, [] { TurnSummary(); });
    EXPECT_EQ(title(stubb), Plain);
    ASSERT_TRUE(net.PumpUntil([&] { return host.turn == 0; }));
    EXPECT_EQ(title(host), YourTurn);
}

} // namespace
