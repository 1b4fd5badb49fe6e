/*
 * Tests the messages between one host and its clients on simulated machines from NetworkGameTest.
 * StartHost starts the host, and Join or AddClient adds clients. On runs code on one machine,
 * often a ship change sent with UpdateShip. PumpUntil or PumpFor carries messages until a
 * condition holds, and View and AllAgree compare what the machines show. Most tests check that the
 * game holds: through joins, through forged, damaged or random bytes, when players leave or a
 * sixth ship arrives, when the player to move captures the whale, and when the host disappears.
 */
#include <gtest/gtest.h>

#include "game/map.h"
#include "platform/endpoint.h"
#include "support/network_game.h"

namespace {

using play::SMachine;
using play::SView;
using Bytes = std::vector<unsigned char>;

using ProtocolTest = play::NetworkGameTest;

// The host's gold and Stubb's gold and size are set before Flask joins, so Flask can only see them
// if the join reply carries the host's copies.
TEST_F(ProtocolTest, PlayersJoiningOneAfterAnotherAllSeeTheSameGame)
{
    StartHost();
    SMachine& stubb = Join("Stubb");
    EXPECT_EQ(Get(stubb, [] { return GNet.PlayerID; }), 1);
    EXPECT_EQ(Get(stubb, [] { return GNet.NetStatus; }), "");

    // What happened before the next join survives it on every machine.
    On(*host, [] { GWorld.GShip[0]->gold = 333; UpdateShip(*GWorld.GShip[0]); });
    On(stubb, [] { GWorld.GShip[1]->gold = 444; GWorld.GShip[1]->size = 2; UpdateShip(*GWorld.GShip[1]); });
    ASSERT_TRUE(net.PumpUntil([&] { return AllAgree(); }));
    // One ended turn gives turn 1 and turnNR 2, the numbers Flask must receive in its join.
    EndTurnOn(*host);

    SMachine& flask = Join("Flask");
    EXPECT_EQ(Get(stubb, [] { return GNet.PlayerID; }), 1) << "an earlier client keeps its index";
    EXPECT_EQ(Get(flask, [] { return GNet.PlayerID; }), 2);
    const SView v = View(flask);
    ASSERT_EQ(v.ships.size(), 3u);
    // Both position fields are copied from the view itself, so only the name, the second field,
    // size 1 and gold 333 of the host's ship are checked.
    EXPECT_EQ(v.ships[0], std::make_tuple(std::string("Ahab"), 0, std::get<2>(v.ships[0]), std::get<3>(v.ships[0]), 1, 333));
    EXPECT_EQ(std::get<0>(v.ships[1]), "Stubb");
    EXPECT_EQ(std::get<5>(v.ships[1]), 444);
    EXPECT_EQ(std::get<4>(v.ships[1]), 2);
    EXPECT_EQ(std::get<0>(v.ships[2]), "Flask");
    EXPECT_EQ(v.turn, 1);
    EXPECT_EQ(v.turnNR, 2);
}

TEST_F(ProtocolTest, AClientsShipStateReachesTheHostAndTheOtherClients)
{
    StartHost();
    SMachine& stubb = Join("Stubb");
    SMachine& flask = Join("Flask");
    On(stubb, [] { GWorld.GShip[1]->x = 5; GWorld.GShip[1]->y = 6; GWorld.GShip[1]->harpoons = 2; UpdateShip(*GWorld.GShip[1]); });
    ASSERT_TRUE(net.PumpUntil([&] {
        // Flask gets Stubb's change only by way of the host, so the wait covers both the host
        // taking it and passing it on.
        return Get(flask, [] { return GWorld.GShip[1]->harpoons; }) == 2 && Get(*host, [] { return GWorld.GShip[1]->harpoons; }) == 2;
    }));
    EXPECT_TRUE(AllAgree());
}

// No EndTurnOn here, so the host holds the turn; Stubb's turn state and game-won come from a
// player not to move, and its ship state names a ship it does not play.
TEST_F(ProtocolTest, ForgedAndOutOfTurnMessagesAreDroppedAndNotPassedOn)
{
    StartHost();
    SMachine& stubb = Join("Stubb");
    SMachine& flask = Join("Flask");
    const SView before = View(*host);

    // Stubb speaks for Flask's ship, and acts while the host holds the turn.
    SShipState forged;
    forged.index = 2;
    forged.x = forged.y = 3;
    forged.size = forged.catchMax = 1;
    forged.gold = 999999;
    SendFrom(stubb, Encode(forged));
    STurnState turn;
    turn.whaleX = turn.whaleY = 5;
    turn.whaleSpeed = 5;
    turn.turn = 1;
    turn.turnNR = 7;
    SendFrom(stubb, Encode(turn));
    SendFrom(stubb, Encode(SGameWon{}));
    Marker(stubb, 25);

    // Flask's view equals the host's old one only if the host passed none of the three messages
    // on.
    EXPECT_EQ(View(*host), before);
    EXPECT_EQ(View(flask), before);
    EXPECT_TRUE(Get(*host, [] { return GNet.Game; }));
    EXPECT_TRUE(Get(flask, [] { return GNet.Game; }));
}

TEST_F(ProtocolTest, DamagedMessagesApplyNothing)
{
    StartHost();
    SMachine& stubb = Join("Stubb");
    EndTurnOn(*host);  // Stubb holds the turn, so its turn states would be taken
    const SView before = View(*host);

    SShipState ship;
    ship.index = 1;
    ship.x = ship.y = 4;
    ship.size = ship.catchMax = 1;
    ship.gold = 12345;
    auto shipWith = [&](auto change) { SShipState s = ship; change(s); return Encode(s); };
    STurnState turn;
    turn.whaleX = turn.whaleY = 5;
    turn.whaleSpeed = 5;
    turn.turn = 0;
    turn.turnNR = 99;
    auto turnWith = [&](auto change) { STurnState t = turn; change(t); return Encode(t); };

    // One message is cut by its last byte and another gets one extra zero byte, so the length
    // checks are tested apart from the value checks.
    Bytes truncatedShip = Encode(ship);
    truncatedShip.pop_back();
    Bytes longTurn = Encode(turn);
    longTurn.push_back(0);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The whale cases rely on this map having land at 0,0 and a port at 7,0, and turn 2 names no
    // ship because only ships 0 and 1 exist.
    const Case cases[] = {
        {"ship state one byte short", truncatedShip},
        {"ship state for no ship", shipWith([](SShipState& s) { s.index = 7; })},
        {"ship state for a negative index", shipWith([](SShipState& s) { s.index = -1; })},
        {"ship off the map", shipWith([](SShipState& s) { s.x = 15; })},
        {"ship with no catch capacity", shipWith([](SShipState& s) { s.catchMax = 0; })},
        {"ship of size 0", shipWith([](SShipState& s) { s.size = 0; })},
        {"turn state one byte long", longTurn},
        {"whale on land", turnWith([](STurnState& t) { t.whaleX = 0; t.whaleY = 0; })},
        {"whale on a port", turnWith([](STurnState& t) { t.whaleX = 7; t.whaleY = 0; })},
        {"whale off the map", turnWith([](STurnState& t) { t.whaleX = -3; })},
        {"turn for no ship", turnWith([](STurnState& t) { t.turn = 2; })},
        {"a second join from the same connection", Encode(SPlayerJoin{3, 3, "Again"})},
        {"game won with a byte too many", Bytes{ID_GAME_WON, 0}},
        {"an identifier nobody knows", Bytes{99, 1, 2, 3}},
    };
    // Each case is compared with the same starting view, so a case that applied anything fails on
    // its own trace rather than in a later case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SendFrom(stubb, c.bytes);
        Marker(stubb, 25);
        EXPECT_EQ(View(*host), before);
        EXPECT_TRUE(Get(*host, [] { return GNet.Game; }));
    }
}

TEST_F(ProtocolTest, RandomBytesFromAPeerNeverBreakTheHost)
{
    StartHost();
    SMachine& stubb = Join("Stubb");
    SMachine& flask = Join("Flask");
    EndTurnOn(*host);  // Stubb holds the turn, so its turn states get past the sender check
    // Valid messages with a few bytes changed, cut short or lengthened: close enough to pass some checks.
    SShipState ship;
    ship.index = 1;
    ship.x = ship.y = 4;
    ship.size = ship.catchMax = 1;
    STurnState turn;
    turn.whaleX = turn.whaleY = 5;
    turn.whaleSpeed = 5;
    turn.turn = 2;
    turn.turnNR = 3;
    const std::vector<Bytes> seeds = {Encode(ship), Encode(turn), Encode(SPlayerJoin{3, 3, "Pip"}),
                                      Encode(SPlayerInfo{"Pip", 3, 2, 2}), Encode(SSetPlayerId{2}),
                                      Bytes{ID_GAME_WON, 0}, Bytes{72, 1, 2}};
    // A fixed seed makes the thousand messages the same on every run, so a failure can be
    // repeated.
    srand(4242);
    for (int i = 0; i < 1000; i++) {
        Bytes bytes = seeds[rand() % seeds.size()];
        for (int changes = rand() % 4; changes > 0; changes--)
            bytes[1 + rand() % (bytes.size() - 1)] = static_cast<unsigned char>(rand() % 3 ? rand() % 16 : rand());
        if (rand() % 8 == 0)
            bytes.resize(1 + rand() % (bytes.size() + 4));
        if (bytes[0] == ID_GAME_WON && bytes.size() == 1)
            bytes.push_back(0);  // a well-formed game-won from the player to move would end the game
        SendFrom(stubb, bytes);
        // At the pace of a busy peer, not a flood: the host closes a connection that floods it.
        if (i % (CEndpoint::MessagesPerSecond / 2) == CEndpoint::MessagesPerSecond / 2 - 1)
            net.PumpFor(500);
    }
    // Stubb did not apply what it sent, so only the host and Flask have to agree once everything has arrived.
    On(stubb, [] { GWorld.GShip[1]->gold = 777; UpdateShip(*GWorld.GShip[1]); });
    // The gold change is sent after all the random bytes, so once it shows on the host and Flask,
    // everything sent before it has been handled.
    ASSERT_TRUE(net.PumpUntil([&] {
        const SView h = View(*host), f = View(flask);
        return h == f && std::get<5>(h.ships[1]) == 777;
    }));

    // Whatever got through left a game that still holds together.
    for (SMachine* m : {host, &flask}) {
        const SView v = View(*m);
        EXPECT_EQ(v.ships.size(), 3u);
        EXPECT_GE(v.turn, 0);
        EXPECT_LT(v.turn, 3);
        // The whale and every ship must stand on a square of the map, whatever the random turn and
        // ship states set.
        EXPECT_TRUE(GWorld.Map->At(v.whaleX, v.whaleY) != nullptr);
        for (const auto& ship : v.ships)
            EXPECT_TRUE(GWorld.Map->At(std::get<2>(ship), std::get<3>(ship)) != nullptr);
        EXPECT_TRUE(Get(*m, [] { return GNet.Game; }));
    }
}

TEST_F(ProtocolTest, TheHostEndsTheTurnsOfAPlayerWhoLeft)
{
    StartHost();
    SMachine& stubb = Join("Stubb");
    SMachine& flask = Join("Flask");
    EndTurnOn(*host);
    ASSERT_EQ(View(flask).turn, 1);

    net.Disconnect(stubb);
    // Stubb held the turn when it disconnected, so the host must move the turn on by itself, from
    // turn 2 and turnNR 2 to turn 2 and turnNR 3.
    ASSERT_TRUE(net.PumpUntil([&] { return View(*host).turn == 2 && View(flask).turn == 2; }, 5000));
    EXPECT_EQ(Get(*host, [] { return GNet.NetStatus; }), "Stubb left the game");
    EXPECT_EQ(View(*host).ships.size(), 3u) << "the ship of a player who left stays on the map";
    EXPECT_EQ(View(flask).turnNR, 3);

    // Flask ends the turn: the host plays, then Stubb's turn passes by at once.
    EndTurnOn(flask);
    EXPECT_EQ(View(*host).turn, 0);
    // From turnNR 3, Flask's end gives 4 to the host, the host's end gives 5 to Stubb, and the
    // skip gives 6 back to Flask.
    On(*host, [] { TurnSummary(); });
    ASSERT_TRUE(net.PumpUntil([&] { return View(flask).turn == 2; }));
    EXPECT_EQ(View(*host).turn, 2);
    EXPECT_EQ(View(flask).turnNR, 6);
}

TEST_F(ProtocolTest, AFifthClientIsTurnedAwayAndTheOthersPlayOn)
{
    StartHost();
    std::vector<SMachine*> clients;
    for (const char* name : {"Stubb", "Flask", "Queequeg", "Tashtego"})
        clients.push_back(&Join(name));
    SMachine& fifth = net.AddClient("Daggoo");
    // Four clients and the host already make five ships, so Daggoo's join is refused while the
    // others stay.
    ASSERT_TRUE(net.PumpUntil([&] { return Get(fifth, [] { return GNet.NetStatus; }) == "Could not join: the game is full"; }));
    EXPECT_EQ(View(*host).ships.size(), 5u);
    // The refused machine keeps only its own single ship and never receives the host's game.
    EXPECT_EQ(View(fifth).ships.size(), 1u);
    Marker(*clients[3], 61);
    // The last client plays ship 4, and its change must still reach the first client after the
    // refusal.
    EXPECT_EQ(std::get<5>(View(*clients[0]).ships[4]), 61);
}

TEST_F(ProtocolTest, ACaptureByThePlayerToMoveEndsTheGameEverywhere)
{
    StartHost();
    SMachine& stubb = Join("Stubb");
    SMachine& flask = Join("Flask");
    EndTurnOn(*host);
    CloseRequested = true;  // the victory screens close at once
    // After the host's EndTurnOn, Stubb is the player to move, so its game-won is accepted and
    // passed to Flask.
    On(stubb, [] { SendGameWon(); });
    EXPECT_TRUE(net.PumpUntil([&] { return !Get(*host, [] { return GNet.Game; }) && !Get(flask, [] { return GNet.Game; }); }));
}

TEST_F(ProtocolTest, AClientThatLosesTheHostSeesTheNoticeAndEnds)
{
    StartHost();
    SMachine& stubb = Join("Stubb");
    play::PressAt(400, 375);  // on the notice's OK, which closes it in its first frame
    net.Disconnect(*host);
    EXPECT_TRUE(net.PumpUntil([&] { return !Get(stubb, [] { return GNet.Game; }); }, 5000));
    // The notice must be drawn with this text at 240,210 in black on the dialog colour.
    EXPECT_TRUE(play::TextShownAt(Font, 240, 210, "Connection to the host was lost.", makecol(0, 0, 0),
                                  play::DialogColour(), true));
}

TEST_F(ProtocolTest, TheHostLeavingAfterTheVictoryShowsNoNotice)
{
    StartHost();
    SMachine& stubb = Join("Stubb");
    On(stubb, [] { GNet.Game = false; });  // the victory screen has been closed
    play::PressAt(400, 375);
    net.Disconnect(*host);
    net.PumpFor(300);
    // The whole 800 by 600 screen is searched, and no pixel may have the dialog colour.
    EXPECT_EQ(play::CountColour(0, 0, 799, 599, play::DialogColour()), 0) << "no dialog was drawn";
}

} // namespace
