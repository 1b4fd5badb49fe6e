// The host holds its clients to the rules, over real connections: an honest turn of moves, a sale, a purchase and
// an attack reaches every machine, and every message that breaks a rule is dropped whole and reaches nobody.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#include "game/buy.h"
#include "game/orders.h"
#include "game/shop.h"
#include "support/network_game.h"

namespace {

using play::SMachine;

class RefereeLoopbackTest : public play::NetworkGameTest {
protected:
    // Ahab hosts and checks; Stubb and Flask play. Ahab ends his turn, so that Stubb holds it; then every machine
    // is given the same sea by hand: Stubb's ship, big and rich enough for a whole hunt, beside the port in the
    // middle of the top row, the whale two tiles west of it.
    void SetUp() override
    {
        NetworkGameTest::SetUp();
        StartHost();
        host->net.refereeing = true;
        stubb = &Join("Stubb");
        flask = &Join("Flask");
        EndTurnOn(*host);
        for (SMachine* m : net.all)
            On(*m, [] {
                CShip& s = *GWorld.GShip[1];
                s.x = 7;
                s.y = 2;
                s.size = 5;
                s.Upgrade(BuySize);
                s.ap = s.apMax;
                s.fishLarge = 4;
                s.cargo = 4;
                s.gold = 3460;
                s.harpoons = 0;
                GWorld.GShip[2]->x = 11;
                GWorld.GShip[2]->y = 11;
                GWorld.GShip[0]->x = 12;
                GWorld.GShip[0]->y = 12;
                GWorld.Whale->x = 5;
                GWorld.Whale->y = 2;
            });
        ASSERT_EQ(Get(*stubb, [] { return GWorld.GTurn; }), 1);
    }

    // Stubb's ship as a machine holds it.
    auto StubbOn(SMachine& m)
    {
        return Get(m, [] {
            const CShip& s = *GWorld.GShip[1];
            return std::make_tuple(s.x, s.y, s.size, s.ap, s.apMax, s.fishLarge, s.cargo, s.gold, s.harpoons);
        });
    }

    // Stubb's machine does something and sends the ship; every machine agrees afterwards.
    void Honest(const char* what, const std::function<void(CShip&)>& act)
    {
        SCOPED_TRACE(what);
        On(*stubb, [&] {
            act(*GWorld.GShip[1]);
            UpdateShip(*GWorld.GShip[1]);
        });
        ASSERT_TRUE(net.PumpUntil([&] { return StubbOn(*flask) == StubbOn(*stubb) && StubbOn(*host) == StubbOn(*stubb); }))
            << "the host or Flask did not take it: Stubb holds " << Text(StubbOn(*stubb)) << ", the host "
            << Text(StubbOn(*host)) << ", Flask " << Text(StubbOn(*flask));
    }

    template <class T> static std::string Text(const T& t)
    {
        std::string out;
        std::apply([&](auto... v) { ((out += std::to_string(v) + " "), ...); }, t);
        return out;
    }

    SMachine* stubb = nullptr;
    SMachine* flask = nullptr;
};

TEST_F(RefereeLoopbackTest, AnHonestTurnReachesEveryMachine)
{
    Honest("a move", [](CShip& s) { Sail(s, 7, 1); });
    Honest("into the port", [](CShip& s) { Sail(s, 7, 0); });
    Honest("a sale of the large fish", [](CShip& s) { SellFish(s, *PortAt(GWorld, 7, 0), 1); });
    Honest("a sale of a kind it has none of", [](CShip& s) { SellFish(s, *PortAt(GWorld, 7, 0), 0); });
    Honest("a harpoon", [](CShip& s) { ASSERT_TRUE(BuyOffer(s, BuyHarpoon)); });
    Honest("back out", [](CShip& s) { Sail(s, 7, 2); });
    Honest("an attack that misses", [](CShip& s) { HarpoonWhale(s, 0); });
    EndTurnOn(*stubb);
    EXPECT_EQ(Get(*host, [] { return GWorld.GTurn; }), 2) << "Flask's turn";
}

TEST_F(RefereeLoopbackTest, EveryBreachIsDroppedWholeAndReachesNobody)
{
    struct Case {
        const char* what;
        std::function<void(CShip&)> breach;
    };
    const Case cases[] = {
        {"a jump far beyond the action points", [](CShip& s) { s.x = 12; s.y = 1; }},
        {"gold from nowhere", [](CShip& s) { s.gold = 2147483647; }},
        {"a harpoon outside a port without paying", [](CShip& s) { s.harpoons += 1; }},
        {"a huge ship", [](CShip& s) { s.size = 32767; }},
        {"a catch that keeps the moves", [](CShip& s) { s.fishSmall = 3; s.cargo += 3; }},
        {"a sale away from a port", [](CShip& s) { s.fishLarge = 0; s.cargo = 0; s.gold += 40; }},
        {"an attack without a harpoon", [](CShip& s) { s.ap = 0; s.harpoons = -1; }},
    };
    const auto before = StubbOn(*host);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        On(*stubb, [&] {
            CShip& s = *GWorld.GShip[1];
            const CShip honest = s;
            c.breach(s);
            UpdateShip(s);
            s = honest;  // the rest of the test goes on from the honest ship
        });
        net.PumpFor(150);
        EXPECT_EQ(StubbOn(*host), before);
        EXPECT_EQ(StubbOn(*flask), before);
    }

    // The turn kept by its player with a new number, and a capture by a ship that cannot hunt.
    On(*stubb, [] {
        GWorld.GTurnNR += 1;
        SendTurnState();
        GWorld.GTurnNR -= 1;
        SendGameWon();
    });
    net.PumpFor(300);
    for (SMachine* m : {host, flask}) {
        EXPECT_EQ(Get(*m, [] { return GWorld.GTurnNR; }), 2);
        EXPECT_TRUE(Get(*m, [] { return GNet.Game; })) << m->name << "'s game goes on";
    }

    // The host keeps playing: an honest move after all that is taken.
    Honest("a move", [](CShip& s) { Sail(s, 8, 2); });
}

} // namespace
