// The checks a received packet passes before anything of it is applied, one packet at a time: what would leave
// a ship on land, a count below zero, a sixth ship or a turn number that cannot count on is dropped whole.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

#include "game/ship.h"
#include "game/whale.h"
#include "net/handlers.h"
#include "net/hosting.h"
#include "net/messages.h"
#include "net/session.h"
#include "platform/endpoint.h"
#include "screens/widgets.h"
#include "support/handler_world.h"
#include "support/play_world.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

using Bytes = std::vector<unsigned char>;

auto ShipFields(const CShip& s)
{
    return std::make_tuple(s.x, s.y, s.size, s.hull, s.hullMax, s.ap, s.apMax, s.catchMax, s.fishSmall, s.fishLarge,
                           s.fishHuge, s.fishOther, s.cargo, s.cargoMax, s.gold, s.harpoons);
}

auto ShipFields(const SShipState& m)
{
    return std::make_tuple(m.x, m.y, m.size, m.hull, m.hullMax, m.ap, m.apMax, m.catchMax, m.fishSmall, m.fishLarge,
                           m.fishHuge, m.fishOther, m.cargo, m.cargoMax, m.gold, m.harpoons);
}

// This machine's endpoint has no peers in the game: what the handlers send goes nowhere.
class PacketCheckTest : public play::HandlerTest {
protected:
    // A host that checks what comes against the decoding rules alone; its rule checks have tests of their own.
    void BeHost()
    {
        GNet.isServer = true;
        GNet.refereeing = false;
        GNet.Server = CEndpoint::StartServer(0, MaxClients, ProtocolVersion, ID_PLAYER_JOIN);
        ASSERT_NE(GNet.Server, nullptr);
        play::AddShip(3, 3, "Ahab");
    }

    // The client is given index 1 and the two ships' places; their states are still to come.
    static void StartOfJoinReply()
    {
        Receive(0, Encode(SSetPlayerId{1}));
        Receive(0, Encode(SPlayerInfo{"Ahab", 0, 3, 3}));
        Receive(0, Encode(SPlayerInfo{"Ishmael", 1, 6, 5}));
    }

};

// A ship as its player sends it after some play.
SShipState PlayedShip()
{
    SShipState m;
    m.index = 1;
    m.x = 6;
    m.y = 5;
    m.size = 2;
    m.hull = m.hullMax = 30;
    m.ap = 1;
    m.apMax = 3;
    m.catchMax = 10;
    m.fishSmall = 4;
    m.fishLarge = 3;
    m.fishHuge = 2;
    m.fishOther = 1;
    m.cargo = 10;
    m.cargoMax = 20;
    m.gold = 480;
    m.harpoons = 1;
    return m;
}

// The host's copy of the same ship, sent again after the join reply.
SShipState LaterCopy()
{
    SShipState m = PlayedShip();
    m.gold = 1;
    return m;
}

TEST_F(PacketCheckTest, AShipStateThatPutsAShipOnLandOrBelowZeroIsDropped)
{
    BeHost();
    Receive(0, Encode(SPlayerJoin{5, 5, "Stubb"}));
    ASSERT_EQ(GWorld.GShip.size(), 2u);

    struct Case {
        const char* what;
        void (*change)(SShipState&);
    };
    const Case cases[] = {
        {"on the land ring", [](SShipState& m) { m.x = 0; m.y = 5; }},
        {"on a land corner", [](SShipState& m) { m.x = 14; m.y = 14; }},
        {"gold below zero", [](SShipState& m) { m.gold = -1; }},
        {"small fish below zero", [](SShipState& m) { m.fishSmall = -1; }},
        {"large fish below zero", [](SShipState& m) { m.fishLarge = -3; }},
        {"huge fish below zero", [](SShipState& m) { m.fishHuge = -32768; }},
        {"other fish below zero", [](SShipState& m) { m.fishOther = -1; }},
        {"cargo below zero", [](SShipState& m) { m.cargo = -10; }},
        {"hold below zero", [](SShipState& m) { m.cargoMax = -1; }},
        {"harpoons below zero", [](SShipState& m) { m.harpoons = -1; }},
        {"action points below zero", [](SShipState& m) { m.ap = -1; }},
        {"turn's action points below zero", [](SShipState& m) { m.apMax = -2; }},
        {"hull below zero", [](SShipState& m) { m.hull = -1; }},
        {"largest hull below zero", [](SShipState& m) { m.hullMax = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = ShipFields(*GWorld.GShip[1]);
        SShipState m = PlayedShip();
        c.change(m);
        Receive(0, Encode(m));
        EXPECT_EQ(ShipFields(*GWorld.GShip[1]), before);
    }

    // The same ship in a port, and with nothing at all, is taken.
    SShipState inPort = PlayedShip();
    inPort.x = 7;
    inPort.y = 0;
    Receive(0, Encode(inPort));
    EXPECT_EQ(ShipFields(*GWorld.GShip[1]), ShipFields(inPort));
    SShipState empty = PlayedShip();
    empty.hull = empty.ap = empty.fishSmall = empty.fishLarge = empty.fishHuge = empty.fishOther = 0;
    empty.cargo = empty.gold = empty.harpoons = 0;
    Receive(0, Encode(empty));
    EXPECT_EQ(ShipFields(*GWorld.GShip[1]), ShipFields(empty));
}

TEST_F(PacketCheckTest, TheHostTakesNoJoinOnLandAndNoSixthShip)
{
    BeHost();
    Receive(0, Encode(SPlayerJoin{0, 9, "Stubb"}));
    EXPECT_EQ(GWorld.GShip.size(), 1u) << "a join on land";

    const char* names[] = {"Stubb", "Flask", "Queequeg", "Tashtego"};
    for (int c = 0; c < 4; ++c)
        Receive(c, Encode(SPlayerJoin{2 + c, 4, names[c]}));
    ASSERT_EQ(GWorld.GShip.size(), 5u);

    // One leaves; the one who comes next on a new connection finds the five ships taken.
    Receive(2, Bytes{ID_DISCONNECTION_NOTIFICATION});
    Receive(4, Encode(SPlayerJoin{8, 8, "Daggoo"}));
    EXPECT_EQ(GWorld.GShip.size(), 5u);
    EXPECT_EQ(GWorld.GShip[3]->name, "Queequeg");
}

TEST_F(PacketCheckTest, ATurnNumberThatCannotCountOnIsDropped)
{
    BeHost();
    Receive(0, Encode(SPlayerJoin{5, 5, "Stubb"}));
    TurnSummary();  // Stubb holds the turn, so the host takes Stubb's turn states
    ASSERT_EQ(GWorld.GTurn, 1);
    ASSERT_EQ(GWorld.GTurnNR, 2);

    auto turn = [](int turnNR) {
        STurnState m;
        m.whaleX = 6;
        m.whaleY = 6;
        m.whaleSpeed = 5;
        m.turn = 1;
        m.turnNR = turnNR;
        return Encode(m);
    };
    for (int turnNR : {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(turnNR);
        Receive(0, turn(turnNR));
        EXPECT_EQ(GWorld.GTurnNR, 2);
    }

    // The largest number that can still count on is taken, and the next end of turn counts on from it.
    Receive(0, turn(std::numeric_limits<int>::max() - 1));
    EXPECT_EQ(GWorld.GTurnNR, std::numeric_limits<int>::max() - 1);
    TurnSummary();
    EXPECT_EQ(GWorld.GTurnNR, std::numeric_limits<int>::max());
    // One ship more rounds: the count stays at its largest value instead of overflowing.
    TurnSummary();
    TurnSummary();
    EXPECT_EQ(GWorld.GTurnNR, std::numeric_limits<int>::max());
}

TEST_F(PacketCheckTest, AClientRebuildsItsRosterWithAtMostFiveShipsAllAtSea)
{
    BeClient();
    Receive(0, Encode(SSetPlayerId{1}));
    ASSERT_TRUE(GWorld.GShip.empty());

    Receive(0, Encode(SPlayerInfo{"Ahab", 0, 0, 0}));
    EXPECT_TRUE(GWorld.GShip.empty()) << "a ship on land";

    const char* names[] = {"Ahab", "Ishmael", "Stubb", "Flask", "Queequeg", "Tashtego"};
    for (int i = 0; i < 6; ++i)
        Receive(0, Encode(SPlayerInfo{names[i], i, 2 + i, 9}));
    ASSERT_EQ(GWorld.GShip.size(), 5u);
    EXPECT_EQ(GWorld.GShip[4]->name, "Queequeg");
}

// A join reply can reach a client in more than one piece. A joiner that changes and sends its own ship before the
// host's copy of it has arrived keeps its change, as the host does when it gets it; a joiner that has sent nothing
// takes its ship from the reply, as a returning player must. Either way no later copy of the host's is taken.
TEST_F(PacketCheckTest, AJoinerWhoSendsItsShipBeforeTheReplyHasItKeepsIt)
{
    BeClient();
    StartOfJoinReply();
    ASSERT_EQ(GWorld.GShip.size(), 2u);
    GWorld.GShip[1]->x = 7;
    GWorld.GShip[1]->gold = 35;
    UpdateShip(*GWorld.GShip[1]);
    const auto own = ShipFields(*GWorld.GShip[1]);
    Receive(0, Encode(PlayedShip()));
    Receive(0, Encode(LaterCopy()));
    EXPECT_EQ(ShipFields(*GWorld.GShip[1]), own);
}

TEST_F(PacketCheckTest, AJoinerWhoSendsNothingTakesItsShipFromTheReplyOnly)
{
    BeClient();
    StartOfJoinReply();
    ASSERT_EQ(GWorld.GShip.size(), 2u);
    Receive(0, Encode(PlayedShip()));
    Receive(0, Encode(LaterCopy()));
    EXPECT_EQ(ShipFields(*GWorld.GShip[1]), ShipFields(PlayedShip()));
}

// Names are 1 to 10 printable characters, trimmed, and two names that differ only by case are one player's.
TEST_F(PacketCheckTest, JoinsUnderNamesNoPlayerCanTypeGetNoShip)
{
    BeHost();
    const std::string refused[] = {"", "   ", std::string("Bad\x01name"), "Elevenchars", std::string(31, 'x'),
                                   std::string("Tab\tbed")};
    int connection = 0;
    for (const std::string& name : refused) {
        SCOPED_TRACE("\"" + name + "\"");
        Receive(connection++, Encode(SPlayerJoin{5, 5, name}));
        EXPECT_EQ(GWorld.GShip.size(), 1u);
    }

    Receive(connection++, Encode(SPlayerJoin{5, 5, "  Stubb  "}));
    ASSERT_EQ(GWorld.GShip.size(), 2u);
    EXPECT_EQ(GWorld.GShip[1]->name, "Stubb") << "kept without the spaces";
    const int stubbConnection = connection - 1;

    // The same names in other letters: the host's is playing, so it is taken; Stubb's ship waits for Stubb.
    Receive(connection++, Encode(SPlayerJoin{6, 6, "AHAB"}));
    Receive(connection++, Encode(SPlayerJoin{6, 6, "Stubb "}));
    EXPECT_EQ(GWorld.GShip.size(), 2u);
    Receive(stubbConnection, Bytes{ID_DISCONNECTION_NOTIFICATION});
    Receive(connection, Encode(SPlayerJoin{6, 6, "sTUBB"}));
    EXPECT_EQ(GWorld.GShip.size(), 2u) << "a player who comes back in other letters takes the ship back";
    EXPECT_EQ(GNet.connectionPlayer[connection], 1);
}

// Applying a message never opens a screen: a capture, a host gone and a connection lost are recorded for the main
// loop, which shows them once the tick is over. No frame is drawn while the packets are handled.
struct SRecordCase {
    const char* what;
    bool host;
    Bytes bytes;
    bool SSession::*recorded;
};

class RecordTest : public PacketCheckTest, public ::testing::WithParamInterface<SRecordCase> {};

TEST_P(RecordTest, IsRecordedAndNoScreenOpensWhileApplying)
{
    const SRecordCase& c = GetParam();
    if (c.host) {
        BeHost();
        GNet.refereeing = true;
        Receive(0, Encode(SPlayerJoin{5, 5, "Stubb"}));
        GWorld.GTurn = 1;
        // A ship fit to hunt with the whale in reach: a capture the host takes.
        CShip& stubb = *GWorld.GShip[1];
        stubb.size = 5;
        stubb.harpoons = 1;
        stubb.ap = 2;
        GWorld.Whale->x = 6;
        GWorld.Whale->y = 5;
    } else {
        BeClient();
        StartOfJoinReply();
    }
    GNet.Game = true;
    clear_to_color(buffer, 0);
    Receive(0, c.bytes);
    EXPECT_TRUE(GNet.*c.recorded);
    EXPECT_TRUE(GNet.Game) << "the game goes on until the screen has been shown";
    EXPECT_EQ(play::CountColour(0, 0, 799, 599, 0), 800 * 600) << "nothing was drawn";
}

// The host's status area names what happened to the players, and after a few seconds shows its addresses again.
struct SEventCase {
    const char* what;
    std::vector<Bytes> packets;   // from connection 0, after Stubb (player 1) has joined and left when asked
    bool leave;                   // Stubb's connection goes first
    const char* text;
};

class EventTextTest : public PacketCheckTest, public ::testing::WithParamInterface<SEventCase> {};

TEST_P(EventTextTest, TheHostNamesTheEventAndThenItsAddressesAgain)
{
    const SEventCase& c = GetParam();
    BeHost();
    GNet.HomeStatus = GNet.NetStatus = "Hosting on 10.0.0.2";
    Receive(0, Encode(SPlayerJoin{5, 5, "Stubb"}));
    if (c.leave)
        Receive(0, Bytes{ID_DISCONNECTION_NOTIFICATION});
    for (const Bytes& b : c.packets)
        Receive(0, b);
    EXPECT_EQ(GNet.NetStatus, c.text);

    const auto shown = GNet.eventTime;
    AgeStatus(shown + EventShownFor - std::chrono::milliseconds(1));
    EXPECT_EQ(GNet.NetStatus, c.text) << "still shown";
    AgeStatus(shown + EventShownFor);
    EXPECT_EQ(GNet.NetStatus, "Hosting on 10.0.0.2") << "the addresses are back";
    GNet.HomeStatus.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Events, EventTextTest,
    ::testing::Values(SEventCase{"a new player", {}, false, "Stubb joined"},
                      SEventCase{"a player leaves", {}, true, "Stubb left the game"},
                      SEventCase{"a player comes back", {Encode(SPlayerJoin{5, 5, "Stubb"})}, true, "Stubb is back"}),
    [](const ::testing::TestParamInfo<SEventCase>& info) { return play::CaseName(info.param.what); });

INSTANTIATE_TEST_SUITE_P(
    Events, RecordTest,
    ::testing::Values(SRecordCase{"the player to move captured the whale", false, Encode(SGameWon{}), &SSession::won},
                      SRecordCase{"the host's connection is lost, to be joined again", false, Bytes{ID_CONNECTION_LOST},
                                  &SSession::reconnecting},
                      SRecordCase{"the host closed the connection", false, Bytes{ID_DISCONNECTION_NOTIFICATION},
                                  &SSession::hostLost},
                      SRecordCase{"a client's capture on the host", true, Encode(SGameWon{}), &SSession::won}),
    [](const ::testing::TestParamInfo<SRecordCase>& info) { return play::CaseName(info.param.what); });

} // namespace
