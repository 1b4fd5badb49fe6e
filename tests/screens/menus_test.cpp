// The way into a game: the joining dialog, the notice of a start that did not go through and the main menu of a
// first start behind it, and the keys of the menus and notices.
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
#include "screens/notice.h"
#include "screens/widgets.h"
#include "support/machines.h"
#include "support/play_world.h"
#include "view/input.h"
#include "view/resources.h"
#include "view/text_fit.h"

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

class StartTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        IName->text = "Stubb";
        IServerIP->text = "127.0.0.1";
        GNet.ServerIP = "127.0.0.1";
        ForgetKeyStrokes();
    }
    void TearDown() override
    {
        AbandonStart();
        key[KEY_ENTER] = 0;
        key[KEY_ESC] = 0;
        ForgetKeyStrokes();
        IName->focused = false;
        PlayTest::TearDown();
    }

    // One frame of the main menu, of the joining dialog, of a notice, as the game draws them.
    EMenuChoice MenuFrame()
    {
        MouseThink();
        clear_to_color(buffer, 0);
        return MainMenuChoice();
    }
    bool ConnectingFrame()
    {
        MouseThink();
        clear_to_color(buffer, 0);
        return ConnectingWidgets(cancel, cancelled);
    }
    bool NoticeFrame(const std::string& text)
    {
        MouseThink();
        clear_to_color(buffer, 0);
        return NoticeWidgets(text, ok);
    }

    // One frame of the main menu, acted on.
    bool Frame()
    {
        MouseThink();
        clear_to_color(buffer, 0);
        return MainMenuWidgets();
    }

    bool Shown(const CButton* b) const { return getpixel(buffer, b->x1 + 3, b->y1 + 3) == makecol(191, 154, 99); }
    bool NameInputShown() const { return getpixel(buffer, IName->x2 - 3, IName->y1 + 3) == makecol(191, 154, 99); }
    // The first line of a notice's text, as the dialog shows it.
    ::testing::AssertionResult NoticeSays(const std::string& text) const
    {
        const std::string first = WrapText(Font, text, 320, 4)[0];
        return play::TextShownAt(Font, 240, 210, first, makecol(0, 0, 0), play::DialogColour(), true);
    }
    // Nothing of the world: the top bar's place and the sea left of the dialog stay black.
    bool NoWorldShown() const
    {
        return play::CountColour(0, 0, 199, 599, 0) == 200 * 600 && play::CountColour(200, 0, 799, 149, 0) == 600 * 150;
    }

    // This machine starts to join as StartGame does, but at a port of the test's choosing.
    void StartJoining(unsigned short port)
    {
        GNet.isServer = false;
        GNet.Game = true;
        AddPlayer(GWorld, static_cast<int>(GWorld.GShip.size()), IName->text);
        GNet.Client = CEndpoint::Connect("127.0.0.1", port, 0, ProtocolVersion);
        ASSERT_NE(GNet.Client, nullptr);
        GNet.NetStatus = "Connecting to 127.0.0.1...";
    }

    CButton cancel = NoticeButton("Cancel");
    CButton ok = NoticeButton("OK");
    bool cancelled = false;
    play::CMachines net;
};

struct SFailedJoin {
    const char* what;
    const char* hostPlayer;   // the player already on the host, or null when nobody listens
    int places;               // the clients the host takes in; one, taken at once, makes it full
    const char* status;
};

class FailedJoinTest : public StartTest, public ::testing::WithParamInterface<SFailedJoin> {};

TEST_P(FailedJoinTest, EndsInANoticeAndOkLeadsBackToTheMenuOfAFirstStart)
{
    const SFailedJoin& c = GetParam();
    EndpointPtr host, filler;
    unsigned short port = 0;
    if (!c.hostPlayer) {
        EndpointPtr gone(CEndpoint::StartServer(0, 1));
        ASSERT_NE(gone, nullptr);
        port = gone->LocalPort();
    } else if (c.places == 1) {
        host.reset(CEndpoint::StartServer(0, 1, ProtocolVersion));
        ASSERT_NE(host, nullptr);
        port = host->LocalPort();
        filler.reset(CEndpoint::Connect("127.0.0.1", port, 0, ProtocolVersion));
        ASSERT_TRUE(WaitFor([] {}, [&] {
            SPacket* p = filler->Receive();
            const bool in = p && p->data[0] == ID_CONNECTION_REQUEST_ACCEPTED;
            if (p)
                filler->DeallocatePacket(p);
            return in;
        }));
    }
    play::SMachine* game = c.hostPlayer && c.places > 1 ? &net.AddHost(c.hostPlayer) : nullptr;
    if (game)
        port = game->net.Server->LocalPort();

    StartJoining(port);
    GNet.Client->SetTimeout(300);

    // While connecting: the dialog says so over a black screen, with a way back.
    EXPECT_FALSE(ConnectingFrame());
    EXPECT_TRUE(NoticeSays("Connecting to 127.0.0.1..."));
    EXPECT_TRUE(Shown(&cancel));
    EXPECT_TRUE(NoWorldShown());

    auto pump = [&] {
        if (game)
            net.On(*game, ProcessNetwork);
    };
    ASSERT_TRUE(WaitFor(pump, [&] { return ConnectingFrame(); })) << GNet.NetStatus;
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(JoinComplete());
    EXPECT_TRUE(GNet.joinFailed);
    EXPECT_EQ(GNet.NetStatus, c.status);

    // The notice gives the reason and closes on OK or Enter.
    const std::string reason = GNet.NetStatus;
    EXPECT_FALSE(NoticeFrame(reason));
    EXPECT_TRUE(NoticeSays(reason));
    EXPECT_TRUE(Shown(&ok));
    EXPECT_TRUE(NoWorldShown());
    key[KEY_ENTER] = 1;
    EXPECT_TRUE(NoticeFrame(reason));
    key[KEY_ENTER] = 0;

    AbandonStart();
    EXPECT_EQ(GNet.Client, nullptr);
    EXPECT_TRUE(GWorld.GShip.empty());
    EXPECT_FALSE(GNet.Game);
    EXPECT_EQ(GNet.PlayerID, 0);
    EXPECT_FALSE(GNet.joinFailed);
    EXPECT_EQ(GNet.NetStatus, "");

    // Behind it, the main menu of a first start, with the name and the address as typed.
    EXPECT_EQ(MenuFrame(), ChoseNothing);
    EXPECT_TRUE(NameInputShown());
    EXPECT_TRUE(Shown(BMenuStart));
    EXPECT_EQ(IName->text, "Stubb");
    EXPECT_EQ(IServerIP->text, "127.0.0.1");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedJoinTest,
    ::testing::Values(SFailedJoin{"nobody there", nullptr, 0, "Could not reach 127.0.0.1"},
                      SFailedJoin{"the game is full", "Ahab", 1, "Could not join: the game is full"},
                      SFailedJoin{"the name is taken", "Stubb", 4, "Could not join: the name Stubb is taken"}),
    [](const ::testing::TestParamInfo<SFailedJoin>& info) { return play::CaseName(info.param.what); });

TEST_F(StartTest, AJoinThatGoesThroughEndsTheDialogWithTheOwnShipInTheRoster)
{
    play::SMachine& host = net.AddHost("Ahab");
    ASSERT_NE(host.net.Server, nullptr);
    StartJoining(host.net.Server->LocalPort());
    ASSERT_TRUE(WaitFor([&] { net.On(host, ProcessNetwork); }, [&] { return ConnectingFrame(); }));
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(JoinComplete());
    EXPECT_EQ(GNet.PlayerID, 1);
    ASSERT_EQ(GWorld.GShip.size(), 2u);
    EXPECT_EQ(GWorld.GShip[1]->name, "Stubb");
}

TEST_F(StartTest, CancelGivesTheJoinUp)
{
    EndpointPtr silent(CEndpoint::StartServer(0, 1));   // answers nothing the game would take
    ASSERT_NE(silent, nullptr);
    EndpointPtr gone(CEndpoint::StartServer(0, 1));
    const unsigned short port = gone->LocalPort();
    gone.reset();
    StartJoining(port);
    EXPECT_FALSE(ConnectingFrame());
    play::PressAt((cancel.x1 + cancel.x2) / 2, (cancel.y1 + cancel.y2) / 2);
    EXPECT_TRUE(ConnectingFrame());
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(GNet.joinFailed);
}

// The keys of the menus and notices: Enter for "Start" and "OK", a fresh Escape for "Resume"; a key still held
// from the screen before does nothing.
struct SKeyCase {
    const char* what;
    bool playing;      // the menu during play, after Escape
    const char* name;  // typed into "Name:"
    int scancode;
    bool fresh;        // pressed afresh, rather than held since the screen opened
    EMenuChoice want;
};

class MenuKeyTest : public StartTest, public ::testing::WithParamInterface<SKeyCase> {};

TEST_P(MenuKeyTest, KeysPressTheButtons)
{
    const SKeyCase& c = GetParam();
    GNet.Game = c.playing;
    IName->text = c.name;
    key[c.scancode] = 1;
    if (!c.fresh)
        TakeKeyPress(c.scancode);
    EXPECT_EQ(MenuFrame(), c.want);
    key[c.scancode] = 0;
    GNet.Game = false;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuKeyTest,
    ::testing::Values(SKeyCase{"Enter starts", false, "Stubb", KEY_ENTER, true, ChoseStart},
                      SKeyCase{"Enter without a name", false, "", KEY_ENTER, true, ChoseNothing},
                      SKeyCase{"a held Enter", false, "Stubb", KEY_ENTER, false, ChoseNothing},
                      SKeyCase{"Escape resumes", true, "Stubb", KEY_ESC, true, ChoseResume},
                      SKeyCase{"the Escape that opened the menu", true, "Stubb", KEY_ESC, false, ChoseNothing},
                      SKeyCase{"Escape before a game", false, "Stubb", KEY_ESC, true, ChoseNothing},
                      SKeyCase{"Enter during play", true, "Stubb", KEY_ENTER, true, ChoseNothing}),
    [](const ::testing::TestParamInfo<SKeyCase>& info) { return play::CaseName(info.param.what); });

TEST_F(StartTest, TheNameFieldHasTheFocusWhenTheMenuOpens)
{
    IName->text.clear();
    IName->focused = false;
    GNet.Game = false;
    CloseRequested = true;   // the menu returns before its first frame; its focus is set by then
    MainMenu();
    CloseRequested = false;
    EXPECT_TRUE(IName->focused);
    GNet.Game = false;

    // During play the menu leaves the field alone.
    IName->focused = false;
    GNet.Game = true;
    CloseRequested = true;
    MainMenu();
    CloseRequested = false;
    EXPECT_FALSE(IName->focused);
    GNet.Game = false;
}

TEST_F(StartTest, ANoticeClosesOnAFreshEnterOnly)
{
    key[KEY_ENTER] = 1;
    TakeKeyPress(KEY_ENTER);   // still held from "Start"
    EXPECT_FALSE(NoticeFrame("Could not reach 10.0.0.9"));
    key[KEY_ENTER] = 0;
    EXPECT_FALSE(NoticeFrame("Could not reach 10.0.0.9"));
    key[KEY_ENTER] = 1;
    EXPECT_TRUE(NoticeFrame("Could not reach 10.0.0.9"));
}

// The host's menu during play offers a computer captain while fewer than five ships sail: "Add Computer" at its
// place under Exit, clear of the other buttons; a click adds the captain's ship on free water and resumes play.
TEST_F(StartTest, TheHostAddsAComputerCaptainUntilFiveShipsSail)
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
