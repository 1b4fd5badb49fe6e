// Computer captains in a network game over loopback: the host plays their turns and every machine follows them;
// a person joining a full sea takes over the last captain's ship; captains' names are not for people.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "game/captain.h"
#include "game/orders.h"
#include "game/roster.h"
#include "net/captains.h"
#include "support/network_game.h"

namespace {

using play::SMachine;

class CaptainsTest : public play::NetworkGameTest {
protected:
    // Every ship's whole state as its message carries it, with its name, and the turn: what must agree.
    std::vector<std::string> Everything(SMachine& m)
    {
        return Get(m, [] {
            std::vector<std::string> all;
            for (const CShip* s : GWorld.GShip) {
                const std::vector<unsigned char> bytes = Encode(StateOf(*s));
                all.push_back(s->name + ":" + std::string(bytes.begin(), bytes.end()));
            }
            all.push_back("turn " + std::to_string(GWorld.GTurn) + " nr " + std::to_string(GWorld.GTurnNR) +
                          " whale " + std::to_string(GWorld.Whale->x) + "," + std::to_string(GWorld.Whale->y));
            return all;
        });
    }
    bool EverythingAgrees()
    {
        for (SMachine* m : net.all)
            if (m->net.Client && m->net.joined && Everything(*m) != Everything(*host))
                return false;
        return true;
    }
    int AddCaptainOnHost()
    {
        const int n = Get(*host, [] { return AddCaptain(); });
        EXPECT_GE(n, 0);
        return n;
    }
    int HostTurn() { return Get(*host, [] { return static_cast<int>(GWorld.GTurn); }); }
    bool HostCaptainHolds() { return Get(*host, [] { return IsCaptainShip(GWorld.GTurn); }); }

    // The host's ticks run while the captain to move plays its turn; then every client shows what the host does.
    void PlayCaptainTurn()
    {
        const int turn = HostTurn();
        ASSERT_TRUE(HostCaptainHolds());
        for (int tick = 0; tick < CaptainTurnTicks + 5 && HostTurn() == turn; ++tick) {
            On(*host, [] { CaptainsThink(); });
            if (tick % CaptainStepTicks == 0)
                net.PumpFor(5);
        }
        EXPECT_NE(HostTurn(), turn) << "the captain's turn did not end within " << CaptainTurnTicks << " ticks";
        ASSERT_TRUE(net.PumpUntil([&] { return EverythingAgrees(); })) << "after captain " << turn << "'s turn";
    }
};

TEST_F(CaptainsTest, EveryMachineFollowsTheCaptainsTurns)
{
    StartHost();
    EXPECT_EQ(AddCaptainOnHost(), 1);
    EXPECT_EQ(AddCaptainOnHost(), 2);
    SMachine& flask = Join("Flask");
    EXPECT_EQ(flask.net.PlayerID, 3);
    ASSERT_TRUE(net.PumpUntil([&] { return EverythingAgrees(); }));
    const std::vector<std::string> roster = Everything(flask);
    EXPECT_TRUE(IsCaptainName(roster[1].substr(0, roster[1].find(':'))));
    EXPECT_TRUE(IsCaptainName(roster[2].substr(0, roster[2].find(':'))));

    const std::vector<std::string> atStart = Everything(*host);
    for (int round = 0; round < 3; ++round) {
        EndTurnOn(*host);
        PlayCaptainTurn();
        PlayCaptainTurn();
        ASSERT_EQ(HostTurn(), 3);
        EndTurnOn(flask);
        ASSERT_EQ(HostTurn(), 0);
        ASSERT_TRUE(net.PumpUntil([&] { return EverythingAgrees(); }));
    }
    EXPECT_EQ(Get(*host, [] { return GWorld.GTurnNR; }), 13);
    // In three turns each captain has sailed or fished: its ship is not as it was.
    const std::vector<std::string> atEnd = Everything(*host);
    EXPECT_NE(atEnd[1], atStart[1]);
    EXPECT_NE(atEnd[2], atStart[2]);
}

TEST_F(CaptainsTest, NoCaptainActsForAPersonOrOnAClient)
{
    StartHost();
    AddCaptainOnHost();
    SMachine& flask = Join("Flask");
    ASSERT_TRUE(net.PumpUntil([&] { return EverythingAgrees(); }));
    // The host's own turn: the captains wait.
    const std::vector<std::string> before = Everything(*host);
    for (int tick = 0; tick < 3 * CaptainTurnTicks; ++tick)
        On(*host, [] { CaptainsThink(); });
    EXPECT_EQ(Everything(*host), before);
    // A client knows of no captains and plays none, even while one holds the turn.
    EndTurnOn(*host);
    const std::vector<std::string> onClient = Everything(flask);
    for (int tick = 0; tick < 3 * CaptainTurnTicks; ++tick)
        On(flask, [] { CaptainsThink(); });
    EXPECT_EQ(Everything(flask), onClient);
    EXPECT_FALSE(Get(flask, [] { return CanAddCaptain(); }));
}

TEST_F(CaptainsTest, APersonJoiningAFullSeaTakesOverTheLastCaptainsShip)
{
    StartHost();
    SMachine& flask = Join("Flask");
    AddCaptainOnHost();
    AddCaptainOnHost();
    const int last = AddCaptainOnHost();
    ASSERT_EQ(last, 4);
    EXPECT_FALSE(Get(*host, [] { return CanAddCaptain(); })) << "five ships sail";
    ASSERT_TRUE(net.PumpUntil([&] { return EverythingAgrees(); }));

    // The turn comes to the last captain, which is in the middle of its turn when the newcomer arrives.
    EndTurnOn(*host);
    EndTurnOn(flask);
    PlayCaptainTurn();
    PlayCaptainTurn();
    ASSERT_EQ(HostTurn(), last);
    const std::string captain = Get(*host, [last] { return GWorld.GShip[last]->name; });
    const std::string kept = Everything(*host)[last];

    SMachine& stubb = net.AddClient("Stubb");
    ASSERT_TRUE(net.PumpUntil([&] { return stubb.net.joined && EverythingAgrees() && AllAgree(); }))
        << Disagreement();
    EXPECT_EQ(stubb.net.PlayerID, last);
    EXPECT_EQ(Get(*host, [] { return GNet.NetStatus; }), "Stubb takes over from " + captain);
    EXPECT_FALSE(Get(*host, [last] { return IsCaptainShip(last); }));
    // The ship as it stood, under its new name; the captain's turn is over and the host's is next.
    const std::string now = Everything(*host)[last];
    EXPECT_EQ(now.substr(0, now.find(':')), "Stubb");
    EXPECT_EQ(now.substr(now.find(':')), kept.substr(kept.find(':')));
    for (SMachine* m : {host, &flask, &stubb})
        EXPECT_EQ(Get(*m, [last] { return GWorld.GShip[last]->name; }), "Stubb") << m->name;
    EXPECT_EQ(HostTurn(), 0);
    EXPECT_EQ(Get(*host, [] { return static_cast<int>(GWorld.GShip.size()); }), MaxShips);

    // Stubb plays the ship from its next turn: the host's End Turn, then Flask's, then two captains, then Stubb.
    EndTurnOn(*host);
    EndTurnOn(flask);
    PlayCaptainTurn();
    PlayCaptainTurn();
    ASSERT_EQ(HostTurn(), last);
    EXPECT_FALSE(HostCaptainHolds());
    EndTurnOn(stubb);
    EXPECT_EQ(HostTurn(), 0);
}

TEST_F(CaptainsTest, ThePlaceOfTheTakenShipIsKept)
{
    StartHost();
    for (int i = 0; i < 4; ++i)
        AddCaptainOnHost();
    const std::vector<int> before = Get(*host, [] {
        const CShip& s = *GWorld.GShip[4];
        return std::vector<int>{s.x, s.y, s.size, s.gold, s.cargo, s.harpoons};
    });
    SMachine& stubb = Join("Stubb");
    EXPECT_EQ(stubb.net.PlayerID, 4);
    const std::vector<int> after = Get(stubb, [] {
        const CShip& s = *GWorld.GShip[4];
        return std::vector<int>{s.x, s.y, s.size, s.gold, s.cargo, s.harpoons};
    });
    EXPECT_EQ(after, before);
    // The next newcomer takes the captain added before it; with no captain left a sixth is turned away.
    EXPECT_EQ(Join("Flask").net.PlayerID, 3);
    Join("Tashtego");
    Join("Daggoo");
    Refused("Queequeg", "Could not join: the game is full");
}

// A captain's capture ends the game on every machine, the victory screen naming the captain: the host records it
// for its main loop, and the clients hear it as from any player.
TEST_F(CaptainsTest, ACaptainsCaptureWinsTheGameEverywhere)
{
    StartHost();
    AddCaptainOnHost();
    SMachine& flask = Join("Flask");
    // A seed whose first two draws make a capturing roll.
    unsigned seed = 1;
    for (;; ++seed) {
        srand(seed);
        if (RollAttack() >= CaptureRoll)
            break;
    }
    // The captain, armed and at the hunting size, lies beside the whale; the whale's walk at the end of the host's
    // turn keeps it within the captain's six points.
    On(*host, [] {
        CShip& s = *GWorld.GShip[1];
        while (s.size < HuntingSize) {
            s.size = static_cast<short>(s.size + 1);
            s.Upgrade(BuySize);
        }
        s.harpoons = 1;
        GWorld.Whale->x = 7;
        GWorld.Whale->y = 7;
        s.x = 7;
        s.y = 8;
        UpdateShip(s);
    });
    EndTurnOn(*host);
    On(*host, [seed] {
        srand(seed);
        for (int tick = 0; tick < CaptainStepTicks && !GNet.won; ++tick)
            CaptainsThink();
    });
    EXPECT_TRUE(host->net.won) << "the host shows the victory after its tick";
    EXPECT_EQ(Get(*host, [] { return GWorld.GShip[1]->harpoons; }), 0);
    // Only the messages now: a pumped machine would open its victory screen and wait for its OK.
    host->paused = true;
    bool heard = false;
    for (int i = 0; i < 1500 && !heard; ++i) {
        On(flask, [&heard] {
            ProcessNetwork();
            heard = GNet.won;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(heard) << "the client heard of the capture";
    EXPECT_EQ(Get(flask, [] { return GWorld.ActiveShip()->name; }), Get(*host, [] { return GWorld.GShip[1]->name; }));
}

TEST_F(CaptainsTest, APersonCannotJoinUnderACaptainsName)
{
    StartHost();
    AddCaptainOnHost();
    Refused("Bob (AI)", "Could not join: the name Bob (AI) is taken");
    Refused("Drake (AI)", "Could not join: the name Drake (AI) is taken");
    EXPECT_EQ(Get(*host, [] { return static_cast<int>(GWorld.GShip.size()); }), 2);
}

TEST_F(CaptainsTest, AHostAloneSaysHowToAddAComputer)
{
    StartHost();
    EXPECT_FALSE(Get(*host, [] { return AloneHint(); }).empty());
    AddCaptainOnHost();
    EXPECT_EQ(Get(*host, [] { return AloneHint(); }), "");
    EXPECT_EQ(Get(*host, [] { return GNet.NetStatus; }), "Drake (AI) joined");
}

} // namespace
