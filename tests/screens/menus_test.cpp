// The main menu during play: after a join that did not go through, "Main Menu" hands the endpoint and the ship
// back and leads to the menu of a first start, from which a join then works.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/captain.h"
#include "game/map.h"
#include "game/roster.h"
#include "game/ship.h"
#include "net/captains.h"
#include "net/handlers.h"
#include "net/hosting.h"
#include "net/messages.h"
#include "net/session.h"
#include "platform/endpoint.h"
#include "screens/menus.h"
#include "screens/widgets.h"
#include "support/machines.h"
#include "support/play_world.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

using play::PlayTest;
using EndpointPtr = std::unique_ptr<CEndpoint>;

constexpr int Patience = 5000;   // ms; only reached when something is broken

bool WaitFor(const std::function<void()>& pump, const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Patience);
    while (std::chrono::steady_clock::now() < end) {
        pump();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

class EscapeMenuTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        IName->text = "Stubb";
        GNet.ServerIP = "127.0.0.1";
    }
    void TearDown() override
    {
        delete GNet.Client;
        GNet.Client = nullptr;
        GNet.NetStatus.clear();
        GNet.PlayerID = 0;
        PlayTest::TearDown();
    }

    // One frame of the main menu, as the game draws it.
    bool Frame()
    {
        MouseThink();
        clear_to_color(buffer, 0);
        return MainMenuWidgets();
    }
    bool Shown(const CButton* b) const { return getpixel(buffer, b->x1 + 3, b->y1 + 3) == makecol(191, 154, 99); }
    bool NameInputShown() const
    {
        return getpixel(buffer, IName->x2 - 3, IName->y1 + 3) == makecol(191, 154, 99);
    }

    // This machine starts to join as NewGameMenu does, but at a port of the test's choosing.
    void StartJoining(unsigned short port)
    {
        GNet.isServer = false;
        GNet.Game = true;
        AddPlayer(GWorld, static_cast<int>(GWorld.GShip.size()), IName->text);
        GNet.Client = CEndpoint::Connect("127.0.0.1", port, 0, ProtocolVersion);
        ASSERT_NE(GNet.Client, nullptr);
    }

    play::CMachines net;
};

struct SFailedJoin {
    const char* what;
    bool full;   // the host is there but full; otherwise nobody listens
    const char* status;
};

class FailedJoinTest : public EscapeMenuTest, public ::testing::WithParamInterface<SFailedJoin> {};

TEST_P(FailedJoinTest, MainMenuGivesTheJoinUpAndTheNextJoinWorks)
{
    const SFailedJoin& c = GetParam();

    // A host that is full (its one place taken), or a port where nobody listens any more.
    EndpointPtr fullHost, filler;
    unsigned short port = 0;
    if (c.full) {
        fullHost.reset(CEndpoint::StartServer(0, 1, ProtocolVersion));
        ASSERT_NE(fullHost, nullptr);
        port = fullHost->LocalPort();
        filler.reset(CEndpoint::Connect("127.0.0.1", port, 0, ProtocolVersion));
        ASSERT_TRUE(WaitFor([] {}, [&] {
            SPacket* p = filler->Receive();
            const bool in = p && p->data[0] == ID_CONNECTION_REQUEST_ACCEPTED;
            if (p)
                filler->DeallocatePacket(p);
            return in;
        }));
    } else {
        EndpointPtr gone(CEndpoint::StartServer(0, 1));
        ASSERT_NE(gone, nullptr);
        port = gone->LocalPort();
    }

    StartJoining(port);
    GNet.Client->SetTimeout(300);
    GWorld.GTurnNR = 4;   // the solitary game went on meanwhile
    ASSERT_TRUE(WaitFor(ProcessNetwork, [&] { return GNet.NetStatus == c.status; })) << GNet.NetStatus;

    // Escape's menu offers Resume, Exit and Main Menu.
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(Shown(BMenuResume));
    EXPECT_TRUE(Shown(BMenuExit));
    EXPECT_TRUE(Shown(BMenuBack));

    play::PressAt((BMenuBack->x1 + BMenuBack->x2) / 2, (BMenuBack->y1 + BMenuBack->y2) / 2);
    EXPECT_FALSE(Frame()) << "the menu goes on";
    EXPECT_EQ(GNet.Client, nullptr);
    EXPECT_TRUE(GWorld.GShip.empty());
    EXPECT_FALSE(GNet.Game);
    EXPECT_EQ(GNet.PlayerID, 0);
    EXPECT_EQ(GWorld.GTurn, 0);
    EXPECT_EQ(GWorld.GTurnNR, 1);
    EXPECT_EQ(GNet.NetStatus, "");

    // The next frame is the main menu of a first start, with the name as typed.
    play::ReleaseButton();
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(NameInputShown());
    EXPECT_TRUE(Shown(BMenuStart));
    EXPECT_FALSE(Shown(BMenuBack));

    // Now a host is there, and the same machine joins it.
    play::SMachine& host = net.AddHost("Ahab");
    ASSERT_NE(host.net.Server, nullptr);
    StartJoining(host.net.Server->LocalPort());
    ASSERT_TRUE(WaitFor([&] { net.On(host, ProcessNetwork); ProcessNetwork(); },
                        [] { return GNet.joined && GWorld.GShip.size() == 2; }));
    EXPECT_EQ(GNet.PlayerID, 1);
    EXPECT_EQ(GWorld.GShip[0]->name, "Ahab");
    EXPECT_EQ(GWorld.GShip[1]->name, "Stubb");
    EXPECT_EQ(host.ships.size(), 2u);
    EXPECT_EQ(GNet.NetStatus, "");

    // Joined, Escape's menu has no way back.
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(Shown(BMenuResume));
    EXPECT_FALSE(Shown(BMenuBack));
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedJoinTest,
                         ::testing::Values(SFailedJoin{"nobody there", false, "Could not reach 127.0.0.1"},
                                           SFailedJoin{"the game is full", true, "Could not join: the game is full"}),
                         [](const ::testing::TestParamInfo<SFailedJoin>& info) {
                             return play::CaseName(info.param.what);
                         });

TEST_F(EscapeMenuTest, TheHostHasNoWayBack)
{
    GNet.isServer = true;
    GNet.Game = true;
    play::AddShip(3, 3, "Ahab");
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(Shown(BMenuResume));
    EXPECT_FALSE(Shown(BMenuBack));
    play::PressAt((BMenuBack->x1 + BMenuBack->x2) / 2, (BMenuBack->y1 + BMenuBack->y2) / 2);
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(GNet.Game);
    EXPECT_EQ(GWorld.GShip.size(), 1u);
}

// The host's menu during play offers a computer captain while fewer than five ships sail: "Add Computer" at its
// place under Exit, clear of the other buttons; a click adds the captain's ship on free water and resumes play.
TEST_F(EscapeMenuTest, TheHostAddsAComputerCaptainUntilFiveShipsSail)
{
    EndpointPtr server(CEndpoint::StartServer(0, MaxClients, ProtocolVersion));
    ASSERT_NE(server, nullptr);
    GNet.Server = server.get();
    GNet.isServer = true;
    GNet.Game = true;
    play::AddShip(3, 3, "Ahab");
    const int W = ScreenW(), H = ScreenH();
    EXPECT_EQ(std::vector<int>({BAddComputer->x1, BAddComputer->y1, BAddComputer->x2, BAddComputer->y2}),
              std::vector<int>({W / 2 - 75, H / 2 + 45, W / 2 + 75, H / 2 + 75}));
    for (const CButton* other : {BMenuResume, BMenuExit})
        EXPECT_TRUE(other->y2 < BAddComputer->y1 || BAddComputer->y2 < other->y1) << other->caption;

    for (int ships = 1; ships < MaxShips; ++ships) {
        EXPECT_FALSE(Frame());
        ASSERT_TRUE(Shown(BAddComputer)) << "with " << ships << " ships";
        EXPECT_TRUE(Shown(BMenuResume));
        play::PressAt((BAddComputer->x1 + BAddComputer->x2) / 2, (BAddComputer->y1 + BAddComputer->y2) / 2);
        EXPECT_TRUE(Frame()) << "the menu closes after the click";
        play::ReleaseButton();
        MouseThink();
        ASSERT_EQ(static_cast<int>(GWorld.GShip.size()), ships + 1);
        const CShip& added = *GWorld.GShip[ships];
        EXPECT_TRUE(IsCaptainName(added.name)) << added.name;
        EXPECT_TRUE(IsCaptainShip(ships));
        const short type = GWorld.Map->At(added.x, added.y)->type;
        EXPECT_TRUE(type == ShallowWater || type == DeepWater);
        for (int i = 0; i < ships; ++i)
            EXPECT_FALSE(GWorld.GShip[i]->x == added.x && GWorld.GShip[i]->y == added.y) << "on ship " << i;
        EXPECT_TRUE(GNet.Game);
    }
    // Five ships: the button is gone and its place takes no click.
    EXPECT_FALSE(Frame());
    EXPECT_FALSE(Shown(BAddComputer));
    play::PressAt((BAddComputer->x1 + BAddComputer->x2) / 2, (BAddComputer->y1 + BAddComputer->y2) / 2);
    EXPECT_FALSE(Frame());
    EXPECT_EQ(static_cast<int>(GWorld.GShip.size()), MaxShips);

    GNet.Server = nullptr;
    ResetNetworkState();
}

} // namespace
