// A table on bad air: clients whose datagrams pass a relay that loses, delays and reorders them or goes dark for
// a while, against a host with the game's own time-outs and rule checks. Nobody is thrown out by loss or a short
// outage, and a client that lost its host for longer joins again by itself, under its own seat.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/captain.h"
#include "net/hosting.h"
#include "platform/endpoint.h"
#include "support/lossy_relay.h"
#include "support/network_game.h"

namespace {

using play::SAir;
using play::SMachine;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Wi-Fi as the players met it: 30 +- 20 ms late, so that datagrams overtake each other, and `drop` of them lost.
SAir Air(double drop, unsigned seed)
{
    SAir air;
    air.drop = drop;
    air.delayMs = 30;
    air.spreadMs = 20;
    air.seed = seed;
    return air;
}

class AirTest : public play::NetworkGameTest {
protected:
    // Ahab hosts with the game's own times: a connection is lost after 30 s of silence, not the fixture's 5.
    void StartHost()
    {
        host = &net.AddHost("Ahab");
        ASSERT_NE(host->net.Server, nullptr);
        host->net.Server->SetTimeout(0);
    }

    // A client joins through the air; returns how long the join took on every machine, or -1.
    double JoinThroughAir(const char* name, const SAir& air, SMachine** joined = nullptr)
    {
        const auto start = Clock::now();
        SMachine& c = net.AddClientThroughAir(name, air);
        if (joined)
            *joined = &c;
        if (!net.PumpUntil([&] { return c.net.joined && AllAgree(); }, 30000))
            return -1;
        return SecondsSince(start);
    }

    int Turn() { return Get(*host, [] { return static_cast<int>(GWorld.GTurn); }); }
    int TurnNR() { return Get(*host, [] { return GWorld.GTurnNR; }); }

    // The machine whose player holds the turn.
    SMachine* Holder()
    {
        const int turn = Turn();
        for (SMachine* m : net.all)
            if (m->net.PlayerID == turn && (m->net.Server || m->net.joined))
                return m;
        return nullptr;
    }

    // The player to move plays a whole turn on its machine as a computer captain would: each step is sent as it
    // is made, then the turn ends. An honest turn, which the host's rule checks let through.
    void PlayTurnOn(SMachine& m)
    {
        On(m, [] {
            CShip& ship = *GWorld.GShip[GNet.PlayerID];
            for (int step = 0; step < 40; ++step) {
                const SCaptainStep next = NextCaptainStep(GWorld, ship);
                if (next.action == StepEndTurn)
                    break;
                const SStepOutcome done = ApplyCaptainStep(GWorld, ship, next);
                if (!done.done)
                    break;
                UpdateShip(ship);
                if (done.endTurn)
                    break;
            }
            TurnSummary();
        });
    }

    // The machine to move plays its turn; returns once every machine has the next turn.
    void PlayOneTurn()
    {
        SMachine* m = Holder();
        ASSERT_NE(m, nullptr);
        const int turnNR = TurnNR(), turn = Turn();
        PlayTurnOn(*m);
        ASSERT_TRUE(net.PumpUntil([&] { return (Turn() != turn || TurnNR() != turnNR) && AllAgree(); }, 30000))
            << m->name << "'s turn did not reach everybody\n" << Disagreement();
    }

    // A ship as its player sees it: place, size, gold, fish and harpoons.
    auto ShipOn(SMachine& m, int index)
    {
        return Get(m, [index] {
            const CShip& s = *GWorld.GShip[index];
            return std::make_tuple(s.x, s.y, s.size, s.gold, s.fishSmall + s.fishLarge + s.fishHuge + s.fishOther,
                                   s.harpoons);
        });
    }

    // Every machine but `left` shows the host's view (the host's and every joined client's).
    bool AllAgreeBut(SMachine& left)
    {
        for (SMachine* m : net.all)
            if (m != &left && (m->net.Server || m->net.joined) && !(View(*m) == View(*host)))
                return false;
        return true;
    }

    bool NobodyLeft()
    {
        return Get(*host, [] { return GNet.departed.empty(); });
    }
};

TEST_F(AirTest, AQuarterOfEveryDatagramLostStillPlaysSixRoundsWithNobodyDropped)
{
    StartHost();
    const char* names[] = {"Stubb", "Flask", "Queequeg", "Tashtego"};
    for (unsigned i = 0; i < 4; ++i) {
        const double seconds = JoinThroughAir(names[i], Air(0.25, 11 + i));
        ASSERT_GE(seconds, 0) << names[i] << " did not join at 25% loss\n" << Disagreement();
        std::printf("[ 25%% loss ] %s joined in %.2f s\n", names[i], seconds);
    }
    for (int turn = 0; turn < 6 * 5; ++turn)
        ASSERT_NO_FATAL_FAILURE(PlayOneTurn()) << "turn " << turn;
    EXPECT_EQ(TurnNR(), 31);
    EXPECT_TRUE(NobodyLeft());
    for (SMachine* m : net.all) {
        EXPECT_FALSE(m->net.reconnecting) << m->name;
        EXPECT_FALSE(m->net.hostLost) << m->name;
    }
    EXPECT_TRUE(AllAgree()) << Disagreement();
}

TEST_F(AirTest, JoinsCompleteAtTenTwentyFiveAndThirtyFivePercentLoss)
{
    for (double drop : {0.10, 0.25, 0.35}) {
        net.Clear();
        StartHost();
        for (unsigned seed = 1; seed <= 2; ++seed) {
            const std::string name = "Pip" + std::to_string(seed);
            const double seconds = JoinThroughAir(name.c_str(), Air(drop, seed * 7));
            ASSERT_GE(seconds, 0) << name << " did not join at " << drop * 100 << "% loss";
            std::printf("[ %2.0f%% loss ] a join took %.2f s\n", drop * 100, seconds);
        }
    }
}

TEST_F(AirTest, AFifteenSecondOutageDropsNobodyAndPlayGoesOnAtOnce)
{
    StartHost();
    SMachine* stubb = nullptr;
    ASSERT_GE(JoinThroughAir("Stubb", SAir(), &stubb), 0);
    SMachine& flask = Join("Flask");
    EndTurnOn(*host);
    ASSERT_EQ(Turn(), 1);

    // In the middle of Stubb's turn the air goes dark.
    On(*stubb, [] {
        CShip& ship = *GWorld.GShip[1];
        const SCaptainStep next = NextCaptainStep(GWorld, ship);
        if (next.action == StepSail && ApplyCaptainStep(GWorld, ship, next).done)
            UpdateShip(ship);
    });
    ASSERT_TRUE(net.PumpUntil([&] { return AllAgree(); })) << Disagreement();
    stubb->relay->SetDark(true);
    const auto dark = Clock::now();

    // The host passes the silent player's turn after 10 s; Flask plays the next one.
    ASSERT_TRUE(net.PumpUntil([&] { return Turn() == 2 && AllAgreeBut(*stubb); }, 14000))
        << "Stubb's turn was never passed";
    EXPECT_GE(SecondsSince(dark), 9.5);
    PlayTurnOn(flask);
    ASSERT_TRUE(net.PumpUntil([&] { return Turn() == 0 && AllAgreeBut(*stubb); })) << "Flask played on";
    net.PumpUntil([&] { return SecondsSince(dark) >= 15; }, 16000);
    EXPECT_TRUE(NobodyLeft());
    EXPECT_FALSE(stubb->net.reconnecting);

    stubb->relay->SetDark(false);
    const auto clear = Clock::now();
    ASSERT_TRUE(net.PumpUntil([&] { return AllAgree(); }, 5000)) << Disagreement();
    const double caughtUp = SecondsSince(clear);
    std::printf("[ 15 s outage ] Stubb's machine agreed with the host %.2f s after the air cleared\n", caughtUp);
    EXPECT_LT(caughtUp, 2.0);
    EXPECT_TRUE(NobodyLeft());
    EXPECT_TRUE(stubb->net.joined);

    // Play goes on: Ahab ends his turn, and Stubb plays his.
    PlayOneTurn();
    ASSERT_EQ(Turn(), 1);
    PlayOneTurn();
    EXPECT_EQ(Turn(), 2);
}

TEST_F(AirTest, AClientDarkForAMinuteJoinsAgainByItselfWithItsShipAndPlaysOn)
{
    StartHost();
    SMachine* stubb = nullptr;
    ASSERT_GE(JoinThroughAir("Stubb", SAir(), &stubb), 0);
    Join("Flask");
    PlayOneTurn();
    PlayOneTurn();
    ASSERT_EQ(Turn(), 2);
    const auto before = ShipOn(*stubb, 1);
    const uint64_t firstToken = stubb->net.seatToken;
    ASSERT_NE(firstToken, 0u);

    stubb->relay->SetDark(true);
    const auto dark = Clock::now();
    // The others play on; the host passes Stubb's turns, then counts him as gone. A few turns are enough.
    int played = 0;
    auto playOthers = [&] {
        SMachine* m = Holder();
        if (played < 4 && m && m != stubb && AllAgreeBut(*stubb)) {
            PlayTurnOn(*m);
            ++played;
        }
        return false;
    };
    ASSERT_TRUE(net.PumpUntil([&] { playOthers(); return stubb->net.reconnecting; }, 45000))
        << "Stubb's machine never noticed that the host was gone";
    std::printf("[ 60 s outage ] Stubb's machine began to join again %.2f s after the air went dark\n",
                SecondsSince(dark));
    EXPECT_EQ(Get(*stubb, [] { return GNet.NetStatus; }), "Connection lost - reconnecting...");
    EXPECT_FALSE(Get(*stubb, [] { return MayGiveOrders(); })) << "orders wait while the client joins again";
    EXPECT_TRUE(stubb->net.Game);
    EXPECT_EQ(Get(*stubb, [] { return GWorld.GShip.size(); }), 3u) << "the world stays";
    ASSERT_TRUE(net.PumpUntil([&] { playOthers(); return !NobodyLeft(); }, 15000));
    net.PumpUntil([&] { playOthers(); return SecondsSince(dark) >= 60; }, 40000);
    EXPECT_TRUE(stubb->net.reconnecting);
    EXPECT_FALSE(stubb->net.hostLost);

    stubb->relay->SetDark(false);
    const auto clear = Clock::now();
    ASSERT_TRUE(net.PumpUntil([&] { return !stubb->net.reconnecting; }, 8000)) << "Stubb never came back";
    const double back = SecondsSince(clear);
    std::printf("[ 60 s outage ] Stubb's own ship state came back %.2f s after the air cleared\n", back);
    EXPECT_LT(back, 5.0);
    ASSERT_TRUE(net.PumpUntil([&] { return AllAgree(); })) << Disagreement();
    EXPECT_EQ(ShipOn(*stubb, 1), before) << "the ship is as it was";
    EXPECT_TRUE(NobodyLeft());
    EXPECT_EQ(Get(*host, [] { return GNet.NetStatus; }), "Stubb is back");
    EXPECT_EQ(Get(*stubb, [] { return GNet.NetStatus; }), "");
    EXPECT_NE(stubb->net.seatToken, firstToken) << "each seating hands out a new token";

    // Stubb's next turn is his to play.
    ASSERT_TRUE(net.PumpUntil([&] {
        SMachine* m = Holder();
        if (m && m != stubb && AllAgree())
            PlayTurnOn(*m);
        return Turn() == 1 && AllAgree();
    }, 20000));
    EXPECT_TRUE(Get(*stubb, [] { return MayGiveOrders(); }));
    PlayOneTurn();
    EXPECT_EQ(Turn(), 2);
}

// A join under a playing name, sent by hand from a connection of its own: what the host answers.
class SeatTest : public play::NetworkGameTest {
protected:
    // "seat" when the host gave the joiner the seat, "taken" when it turned the name away, or what else came.
    std::string JoinAs(const std::string& from, const std::string& name, uint64_t token)
    {
        std::unique_ptr<CEndpoint> joiner(
            CEndpoint::Connect("127.0.0.1", host->net.Server->LocalPort(), 0, ProtocolVersion, from));
        if (!joiner)
            return "no endpoint";
        std::string answer;
        bool sent = false;
        net.PumpUntil([&] {
            while (SPacket* p = joiner->Receive()) {
                const unsigned char id = p->data[0];
                if (id == ID_CONNECTION_REQUEST_ACCEPTED && !sent) {
                    SPlayerJoin join;
                    join.x = 5;
                    join.y = 5;
                    join.name = name;
                    join.seatToken = token;
                    sent = SendMessage(*joiner, Encode(join));
                } else if (id == ID_SET_PLAYER_ID)
                    answer = "seat";
                else if (id == ID_NAME_TAKEN)
                    answer = "taken";
                else if (id < ID_FIRST_GAME_MESSAGE)
                    answer = "notification " + std::to_string(id);
                joiner->DeallocatePacket(p);
            }
            return !answer.empty();
        }, 5000);
        return answer;
    }
};

TEST_F(SeatTest, OnlyTheSeatsOwnMachineTakesAHeldSeatBack)
{
    struct SCase {
        const char* what;
        const char* from;
        int token;   // 0: none, 1: the seat's own, 2: a wrong one
        const char* answer;
    } cases[] = {
        {"its own machine, started again without a token", "127.0.0.1", 0, "seat"},
        {"another machine with the seat's token", "127.0.0.2", 1, "seat"},
        {"another machine without a token", "127.0.0.2", 0, "taken"},
        {"another machine with a wrong token", "127.0.0.2", 2, "taken"},
        {"its own machine with a wrong token", "127.0.0.1", 2, "taken"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        net.Clear();
        StartHost();
        SMachine& stubb = Join("Stubb");
        const uint64_t own = stubb.net.seatToken;
        ASSERT_NE(own, 0u);
        // Stubb's machine stands still from here on: the seat is held while nobody answers for it.
        stubb.paused = true;
        const uint64_t token = c.token == 0 ? 0 : c.token == 1 ? own : own ^ 0x5a5a;
        EXPECT_EQ(JoinAs(c.from, "Stubb", token), c.answer);
        const bool seated = std::string(c.answer) == "seat";
        EXPECT_EQ(Get(*host, [] { return GNet.NetStatus; }) == "Stubb is back", seated);
        // A seat taken back closes the old connection: the seat has one connection, never two.
        EXPECT_EQ(Get(*host, [] { return GNet.connectionPlayer.size(); }), 1u);
        EXPECT_TRUE(Get(*host, [] { return GNet.departed.empty(); }));
    }
}

// A client that counts its connection as lost before the host does (here after 2 s) joins again while the host still
// holds its seat: its token gives the seat back at once, and the host's old connection is closed.
TEST_F(AirTest, AClientThatGaveUpFirstTakesItsHeldSeatBackWithItsToken)
{
    StartHost();
    SMachine* stubb = nullptr;
    ASSERT_GE(JoinThroughAir("Stubb", SAir(), &stubb), 0);
    Join("Flask");
    const auto before = ShipOn(*stubb, 1);
    On(*stubb, [] { GNet.Client->SetTimeout(2000); });
    stubb->relay->SetDark(true);
    ASSERT_TRUE(net.PumpUntil([&] { return stubb->net.reconnecting; }, 8000));
    stubb->relay->SetDark(false);
    ASSERT_TRUE(net.PumpUntil([&] { return !stubb->net.reconnecting && AllAgree(); }, 10000)) << Disagreement();
    EXPECT_EQ(ShipOn(*stubb, 1), before);
    EXPECT_EQ(Get(*host, [] { return GNet.NetStatus; }), "Stubb is back");
    EXPECT_TRUE(NobodyLeft()) << "the seat was held all along";
    EXPECT_EQ(Get(*host, [] { return GNet.connectionPlayer.size(); }), 2u) << "the old connection is closed";
    // Stubb plays on.
    PlayOneTurn();
    ASSERT_EQ(Turn(), 1);
    PlayOneTurn();
    EXPECT_EQ(Turn(), 2);
}

TEST_F(AirTest, AClientJoiningAgainGivesUpOnlyAfterItsTimeOrWhenTurnedAway)
{
    StartHost();
    SMachine& stubb = Join("Stubb");
    stubb.paused = true;
    const auto start = Clock::now();
    On(stubb, [&] {
        StartReconnecting(start);
        EXPECT_EQ(GNet.NetStatus, "Connection lost - reconnecting...");
        EXPECT_FALSE(MayGiveOrders());
        KeepReconnecting(start + ReconnectFor - std::chrono::seconds(1));
        EXPECT_TRUE(GNet.reconnecting);
        EXPECT_FALSE(GNet.hostLost);
        KeepReconnecting(start + ReconnectFor);
        EXPECT_FALSE(GNet.reconnecting);
        EXPECT_TRUE(GNet.hostLost) << "the lost-host notice shows once it gives up";
        GNet.hostLost = false;

        // A refusal while joining again is final; an attempt that went unanswered is tried again.
        StartReconnecting(start);
        SPacket failed;
        failed.data = {ID_CONNECTION_ATTEMPT_FAILED};
        HandlePacket(failed);
        EXPECT_TRUE(GNet.reconnecting);
        EXPECT_TRUE(GNet.reconnectDue);
        SPacket refused;
        refused.data = {ID_NAME_TAKEN};
        HandlePacket(refused);
        EXPECT_FALSE(GNet.reconnecting);
        EXPECT_TRUE(GNet.hostLost);
        GNet.hostLost = false;
    });
}

TEST_F(AirTest, AnAddressWithAPortReachesAHostThere)
{
    StartHost();
    SMachine& stubb = Join("Stubb");
    const std::string port = std::to_string(host->net.Server->LocalPort());
    for (const std::string& address :
         std::vector<std::string>{"127.0.0.1:" + port, "127.0.0.1:0", "127.0.0.1:99999", "127.0.0.1:6x"}) {
        SCOPED_TRACE(address);
        std::unique_ptr<CEndpoint> endpoint;
        On(stubb, [&] {
            GNet.ServerIP = address;
            GNet.serverPort = 0;
            endpoint.reset(ConnectToHost());
        });
        ASSERT_NE(endpoint, nullptr);
        unsigned char outcome = 0;
        net.PumpUntil([&] {
            if (SPacket* p = endpoint->Receive()) {
                outcome = p->data[0];
                endpoint->DeallocatePacket(p);
            }
            return outcome != 0;
        }, 8000);
        EXPECT_EQ(outcome, address == "127.0.0.1:" + port ? ID_CONNECTION_REQUEST_ACCEPTED
                                                          : ID_CONNECTION_ATTEMPT_FAILED);
    }
}

}  // namespace
