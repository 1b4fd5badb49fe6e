// What the host holds a client's ship to: every honest action of a turn is one legal step from the ship before it,
// and every step past the rules (a jump beyond the action points, gold from nowhere, a purchase outside a port, a
// catch past the capacity, a sale at another price, an attack from afar) is not.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "game/buy.h"
#include "game/fishing.h"
#include "game/map.h"
#include "game/orders.h"
#include "game/port.h"
#include "game/referee.h"
#include "game/roster.h"
#include "game/ship.h"
#include "game/shop.h"
#include "game/whale.h"
#include "game/world.h"
#include "support/play_world.h"

namespace {

// A world with one ship fit to hunt beside a port and the whale a few tiles off, and a second ship.
struct SRefereeWorld {
    // Ship 0 lies at (7, 2), two tiles below Port Royale at (7, 0), with the whale at (4, 2),
    // three tiles west. Ship 1 is well away at (10, 10).
    SWorld w;
    SRefereeWorld()
    {
        BuildWorld(w, 3);
        AddPlayer(w, 0, "Ahab");
        AddPlayer(w, 1, "Stubb");
        CShip& s = Ship();
        s.x = 7;
        s.y = 2;
        w.GShip[1]->x = 10;
        w.GShip[1]->y = 10;
        w.Whale->x = 4;
        w.Whale->y = 2;
    }
    // The ship the host holds; the cases compare it with a changed copy.
    CShip& Ship() { return *w.GShip[0]; }
    // The ship made bigger by honest purchases, with the gold and harpoons given.
    void Grow(int size, int gold, int harpoons)
    {
        // Sets the size at once and calls Upgrade(BuySize) a single time, then replaces the gold
        // and harpoons with the given values.
        CShip& s = Ship();
        s.size = static_cast<short>(size);
        s.Upgrade(BuySize);
        s.gold = gold;
        s.harpoons = harpoons;
    }
};

struct SStepCase {
    const char* what;
    std::function<void(SRefereeWorld&)> setUp;     // the ship before, as the host holds it
    // Changes only the copy passed in, never the host's ship.
    std::function<void(SWorld&, CShip&)> step;     // what the client's machine did to its copy
    bool legal;
};

class StepTest : public ::testing::TestWithParam<SStepCase> {};

TEST_P(StepTest, IsJudgedByTheRules)
{
    const SStepCase& c = GetParam();
    SRefereeWorld f;
    if (c.setUp)
        c.setUp(f);
    // A value copy, so the host's ship stays as it was before the step and LegalShipStep can
    // compare before with after.
    CShip after = f.Ship();
    c.step(f.w, after);
    EXPECT_EQ(LegalShipStep(f.w, f.Ship(), after), c.legal);
}

const auto Nothing = [](SRefereeWorld&) {};
// Moves the ship onto Port Royale at (7, 0).
const auto AtPort = [](SRefereeWorld& f) {
    f.Ship().x = 7;
    f.Ship().y = 0;
};
// A size-5 ship with one harpoon and 3 action points at (6, 2), two tiles from the whale at (4,
// 2).
const auto Hunter = [](SRefereeWorld& f) {
    f.Grow(5, 100, 1);
    f.Ship().x = 6;
    f.Ship().y = 2;
    f.Ship().ap = 3;
};

// Each illegal case breaks one rule and keeps the rest honest. A move must spend action points and
// must stay off land and the whale. A catch needs EndFishing, water, a hold that adds up and a
// total within the catch capacity of 5 for size 1. A sale must be at the port's price. A bigger
// ship must be paid for in port. A whale attack needs size 5, a harpoon and the whale within
// reach.
INSTANTIATE_TEST_SUITE_P(
    Steps, StepTest,
    ::testing::Values(
        SStepCase{"nothing changed (a turn's end)", Nothing, [](SWorld&, CShip&) {}, true},
        SStepCase{"a move within the action points", Nothing, [](SWorld&, CShip& s) { Sail(s, 7, 3); }, true},
        SStepCase{"a move into a port", Nothing, [](SWorld&, CShip& s) { Sail(s, 7, 1); }, true},
        SStepCase{"a jump beyond the action points", Nothing,
                  [](SWorld&, CShip& s) { s.x = 12; s.y = 12; }, false},
        SStepCase{"a move that keeps its action points", Nothing, [](SWorld&, CShip& s) { s.x = 7; s.y = 3; },
                  false},
        SStepCase{"a move onto land", [](SRefereeWorld& f) { f.Ship().x = 1; f.Ship().y = 2; },
                  [](SWorld&, CShip& s) { s.x = 0; s.ap = 1; }, false},
        SStepCase{"a move onto the whale", [](SRefereeWorld& f) { f.Ship().x = 5; },
                  [](SWorld&, CShip& s) { s.x = 4; s.ap = 1; }, false},
        SStepCase{"a catch on water", Nothing,
                  [](SWorld&, CShip& s) { s.fishSmall = 2; s.fishOther = 3; s.cargo = 5; EndFishing(s); }, true},
        SStepCase{"fishing with nothing caught", Nothing, [](SWorld&, CShip& s) { EndFishing(s); }, true},
        SStepCase{"a catch beyond the capacity", Nothing,
                  [](SWorld&, CShip& s) { s.fishSmall = 6; s.cargo = 6; EndFishing(s); }, false},
        SStepCase{"a catch that keeps the moves", Nothing,
                  [](SWorld&, CShip& s) { s.fishSmall = 2; s.cargo = 2; }, false},
        SStepCase{"a catch in a port", AtPort,
                  [](SWorld&, CShip& s) { s.fishSmall = 2; s.cargo = 2; EndFishing(s); }, false},
        SStepCase{"a hold that does not add up", Nothing,
                  [](SWorld&, CShip& s) { s.fishSmall = 2; s.cargo = 1; EndFishing(s); }, false},
        SStepCase{"a sale of one kind at the port's price",
                  [](SRefereeWorld& f) { AtPort(f); f.Ship().fishLarge = 4; f.Ship().cargo = 4; },
                  [](SWorld& w, CShip& s) { SellFish(s, *PortAt(w, 7, 0), 1); }, true},
        SStepCase{"a sale at a higher price",
                  [](SRefereeWorld& f) { AtPort(f); f.Ship().fishLarge = 4; f.Ship().cargo = 4; },
                  [](SWorld& w, CShip& s) { SellFish(s, *PortAt(w, 7, 0), 1); s.gold += 1; }, false},
        SStepCase{"a sale away from a port",
                  [](SRefereeWorld& f) { f.Ship().fishLarge = 4; f.Ship().cargo = 4; },
                  [](SWorld&, CShip& s) { s.fishLarge = 0; s.cargo = 0; s.gold += 40; }, false},
        SStepCase{"a bigger ship bought in port", [](SRefereeWorld& f) { AtPort(f); f.Ship().gold = 600; },
                  [](SWorld&, CShip& s) { BuyOffer(s, BuySize); }, true},
        SStepCase{"a harpoon bought in port", [](SRefereeWorld& f) { AtPort(f); f.Ship().gold = 1500; },
                  [](SWorld&, CShip& s) { BuyOffer(s, BuyHarpoon); }, true},
        SStepCase{"a bigger ship without paying", AtPort,
                  [](SWorld&, CShip& s) { s.size = 2; s.Upgrade(BuySize); }, false},
        SStepCase{"a bigger ship bought at sea", [](SRefereeWorld& f) { f.Ship().gold = 600; },
                  [](SWorld&, CShip& s) { BuyOffer(s, BuySize); }, false},
        SStepCase{"a huge ship", AtPort, [](SWorld&, CShip& s) { s.size = 32767; s.Upgrade(BuySize); }, false},
        SStepCase{"gold from nowhere", Nothing,
                  [](SWorld&, CShip& s) { s.gold = std::numeric_limits<int>::max(); }, false},
        SStepCase{"harpoons from nowhere", Nothing, [](SWorld&, CShip& s) { s.harpoons = 5; }, false},
        SStepCase{"values that do not follow the size", Nothing, [](SWorld&, CShip& s) { s.apMax = 9; }, false},
        SStepCase{"an attack within reach", Hunter, [](SWorld&, CShip& s) { HarpoonWhale(s, 0); }, true},
        SStepCase{"an attack from afar", [](SRefereeWorld& f) { Hunter(f); f.Ship().ap = 1; f.Ship().x = 9; },
                  [](SWorld&, CShip& s) { HarpoonWhale(s, 0); }, false},
        SStepCase{"an attack by a small ship", [](SRefereeWorld& f) { f.Ship().x = 5; f.Ship().harpoons = 1; },
                  [](SWorld&, CShip& s) { HarpoonWhale(s, 0); }, false}),
    [](const ::testing::TestParamInfo<SStepCase>& info) { return play::CaseName(info.param.what); });

// Ship 1 holds turn number 8. A legal pass goes to ship 0 (the slot after 1 of two ships) with
// number 9, and the whale may move at most 5 steps, counting dx + dy.
TEST(Referee, TheTurnPassesToTheNextPlayerWithTheWhalesHonestWalk)
{
    SRefereeWorld f;
    f.w.GTurn = 1;
    f.w.GTurnNR = 8;
    // The whale's start is read once, and the cases give its end relative to it: (+3, +2) is five
    // steps and (+4, +2) is six.
    const int wx = f.w.Whale->x, wy = f.w.Whale->y;
    struct Case {
        const char* what;
        int turn, turnNR, whaleX, whaleY, speed;
        bool legal;
    };
    const Case cases[] = {
        {"the next player, the next number, the whale unmoved", 0, 9, wx, wy, 5, true},
        {"the whale five steps off", 0, 9, wx + 3, wy + 2, 5, true},
        {"the whale six steps off", 0, 9, wx + 4, wy + 2, 5, false},
        {"the turn kept by its player", 1, 9, wx, wy, 5, false},
        {"a turn number skipped", 0, 10, wx, wy, 5, false},
        {"the same turn number", 0, 8, wx, wy, 5, false},
        {"a faster whale", 0, 9, wx, wy, 6, false},
    };
    for (const Case& c : cases) {
        // Labels each failure with its case.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LegalTurnPass(f.w, c.turn, c.turnNR, c.whaleX, c.whaleY, c.speed), c.legal);
    }
}

TEST(Referee, OnlyAShipFitToHuntWithTheWhaleInReachCanHaveCapturedIt)
{
    SRefereeWorld f;
    // A new ship has size 1 and no harpoon, so it cannot have made the capture.
    EXPECT_FALSE(LegalCapture(f.w, f.Ship())) << "a new ship";
    Hunter(f);
    EXPECT_TRUE(LegalCapture(f.w, f.Ship()));
    // With the whale at x = 1, it lies five tiles from the hunter at (6, 2), out of reach.
    f.w.Whale->x = 1;
    EXPECT_FALSE(LegalCapture(f.w, f.Ship())) << "the whale out of reach";
}

} // namespace
