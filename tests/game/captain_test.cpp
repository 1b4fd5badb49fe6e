// Computer captains: what a captain decides in small situations, that every step it takes is one the rules allow,
// and that whole headless games end with a capture in a world that stays valid.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/captain.h"
#include "game/map.h"
#include "game/match.h"
#include "game/orders.h"
#include "game/port.h"
#include "game/roster.h"
#include "game/ship.h"
#include "game/shop.h"
#include "game/turns.h"
#include "game/whale.h"
#include "game/world.h"
#include "support/play_world.h"

namespace {

// Port Royale lies at (7, 0), the middle of the top side of the land ring.
const int RoyaleX = 7, RoyaleY = 0;

// A world from a fixed seed with one captain's ship at (x, y) holding the turn, the whale far away in a corner.
struct SFixture {
    // The world that owns the ship; `ship` is the pointer the world keeps in GShip[0], so it is
    // valid only while `w` lives.
    SWorld w;
    CShip* ship = nullptr;

    SFixture(int x, int y)
    {
        // With a fixed seed, every run of a case starts from the same world.
        BuildWorld(w, 17);
        // The name ends in the captain suffix that IsCaptainName accepts, as the name test below
        // checks.
        AddPlayer(w, 0, "Drake (AI)");
        // The ship is read only after AddPlayer has filled slot 0, and its place is set after that
        // so it overrides wherever it was added.
        ship = w.GShip[0];
        ship->x = x;
        ship->y = y;
        w.Whale->x = 13;
        w.Whale->y = 13;
    }
};

// Raises the ship to `size` as the shop would, without paying.
void GrowTo(CShip& ship, int size)
{
    // Grows one size at a time so each Upgrade(BuySize) sees the size one step higher, as a
    // purchase would. For example, from 1 to 5 this makes four upgrades. A ship already at or
    // above `size` is left alone.
    while (ship.size < size) {
        ship.size = static_cast<short>(ship.size + 1);
        ship.Upgrade(BuySize);
    }
}

// One situation for the captain: the ship's tile, a setUp run after the fixture is built, the
// action expected, and an optional check of the step's details.
struct SDecisionCase {
    const char* what;
    int x, y;                                        // where the ship lies
    std::function<void(SFixture&)> setUp;            // the rest of the situation
    ECaptainAction expected;
    std::function<void(const SFixture&, const SCaptainStep&)> check;   // more about the step, or null
};

class CaptainDecisionTest : public ::testing::TestWithParam<SDecisionCase> {};

TEST_P(CaptainDecisionTest, TakesTheStepThePlanCallsFor)
{
    const SDecisionCase& c = GetParam();
    SFixture f(c.x, c.y);
    c.setUp(f);

    // NextCaptainStep only decides and applies nothing, so the checks compare the step against the
    // ship as it still lies.
    const SCaptainStep step = NextCaptainStep(f.w, *f.ship);

    EXPECT_EQ(step.action, c.expected) << "it chose " << DescribeStep(step);
    // Every step must also pass CaptainStepAllowed, so a step with the right action but an illegal
    // target still fails.
    EXPECT_TRUE(CaptainStepAllowed(f.w, *f.ship, step)) << DescribeStep(step) << " breaks a rule";
    if (c.check)
        c.check(f, step);
}

const SDecisionCase DecisionCases[] = {
    {"a full hold sails toward the nearest port", 7, 4,
     [](SFixture& f) {
         // Cargo is set together with the fish count because the referee refuses a hold whose
         // cargo does not equal the fish in it.
         f.ship->fishLarge = 10;
         f.ship->cargo = 10;
     },
     StepSail,
     [](const SFixture& f, const SCaptainStep& s) {
         // The sail target must lie strictly nearer Port Royale than the ship does; from (7, 4)
         // that means nearer than 4 tiles.
         EXPECT_LT(GridDistance(s.x, s.y, RoyaleX, RoyaleY), GridDistance(f.ship->x, f.ship->y, RoyaleX, RoyaleY));
     }},
    {"a full hold heads for a port no other ship lies in", 3, 3,
     [](SFixture& f) {
         f.ship->fishLarge = 10;
         f.ship->cargo = 10;
         // A second ship on Port Royale makes that port taken, so the captain has to pick the
         // other port at the same distance.
         AddPlayer(f.w, 1, "Ishmael");
         f.w.GShip[1]->x = RoyaleX;
         f.w.GShip[1]->y = RoyaleY;
     },
     StepSail,
     [](const SFixture& f, const SCaptainStep& s) {
         // From (3, 3) Port Aviles (0, 7) is 7 away, Port Royale 7 too but taken.
         EXPECT_LT(GridDistance(s.x, s.y, 0, 7), GridDistance(f.ship->x, f.ship->y, 0, 7));
     }},
    {"a catch in port is sold first", RoyaleX, RoyaleY,
     [](SFixture& f) {
         // The 5000 gold would also buy something, so choosing Sell shows that selling comes
         // before buying.
         f.ship->fishHuge = 2;
         f.ship->cargo = 2;
         // The sale is expected to be of the huge fish, the only kind in the hold.
         f.ship->gold = 5000;
     },
     StepSell, [](const SFixture&, const SCaptainStep& s) { EXPECT_EQ(s.kind, KindHuge); }},
    {"enough gold in port buys the next size", RoyaleX, RoyaleY, [](SFixture& f) { f.ship->gold = 500; },
     StepBuy, [](const SFixture&, const SCaptainStep& s) { EXPECT_EQ(s.offer, BuySize); }},
    {"too little gold in port buys nothing and sails out", RoyaleX, RoyaleY, [](SFixture& f) { f.ship->gold = 499; },
     StepSail, nullptr},
    {"at size 5 without a harpoon it buys one", RoyaleX, RoyaleY,
     [](SFixture& f) {
         // The ship grows before the price is read, because OfferPrice takes the ship; gold equal
         // to the price makes the harpoon just affordable.
         GrowTo(*f.ship, 5);
         f.ship->gold = OfferPrice(BuyHarpoon, *f.ship);
     },
     StepBuy, [](const SFixture&, const SCaptainStep& s) { EXPECT_EQ(s.offer, BuyHarpoon); }},
    {"the whale within reach of a hunter is attacked", 5, 5,
     [](SFixture& f) {
         // A size-5 ship with one harpoon at (5, 5), and the whale at (8, 8).
         GrowTo(*f.ship, 5);
         f.ship->harpoons = 1;
         f.w.Whale->x = 8;
         f.w.Whale->y = 8;
     },
     StepAttack, nullptr},
    {"a hunter closes in on a whale out of reach", 2, 2,
     [](SFixture& f) {
         GrowTo(*f.ship, 5);
         f.ship->harpoons = 1;
         // The whale is moved to (12, 12), ten tiles on each axis from the ship at (2, 2), so it
         // is out of reach for this turn.
         f.w.Whale->x = 12;
         f.w.Whale->y = 12;
     },
     StepSail,
     [](const SFixture& f, const SCaptainStep& s) {
         // The target must be exactly `ap` tiles nearer than the start, so the captain spends all
         // its action points closing in.
         EXPECT_EQ(GridDistance(s.x, s.y, 12, 12), GridDistance(2, 2, 12, 12) - f.ship->ap);
     }},
    {"a ship with no action points ends its turn", 7, 7, [](SFixture& f) { f.ship->ap = 0; }, StepEndTurn, nullptr},
    {"a ship on the best tile with room in its hold fishes", 7, 4,
     [](SFixture& f) {
         // Deep water one turn's sail from port: no tile pays better for a ship of size 4.
         GrowTo(*f.ship, 4);
     },
     StepFish, nullptr},
    {"a full hold with every way to port blocked fishes nothing and ends its turn", 1, 1,
     [](SFixture& f) {
         f.ship->fishSmall = 10;
         f.ship->cargo = 10;
         // With one action point, only (2, 1) and (1, 2) are in reach from (1, 1), and both get a
         // ship below.
         f.ship->ap = 1;
         // Ships on both tiles it could reach.
         AddPlayer(f.w, 1, "Stubb");
         f.w.GShip[1]->x = 2;
         f.w.GShip[1]->y = 1;
         AddPlayer(f.w, 2, "Flask");
         f.w.GShip[2]->x = 1;
         f.w.GShip[2]->y = 2;
     },
     StepEndTurn, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Plan, CaptainDecisionTest, ::testing::ValuesIn(DecisionCases),
                         [](const ::testing::TestParamInfo<SDecisionCase>& info) {
                             // Turns each case's description into its test name.
                             return play::CaseName(info.param.what);
                         });

// A step that the rules refuse changes nothing, whatever the captain was told to do.
TEST(CaptainStep, ARefusedStepChangesNothing)
{
    // The ship lies on deep water at (7, 7) with full action points and is not armed, so none of
    // the four steps below is allowed there.
    SFixture f(7, 7);
    f.ship->gold = 100;
    SCaptainStep tooFar;
    tooFar.action = StepSail;
    tooFar.x = 1;
    // (1, 1) is six tiles from (7, 7) on each axis, too far for one sail.
    tooFar.y = 1;
    SCaptainStep buyAtSea;
    buyAtSea.action = StepBuy;
    SCaptainStep attackUnarmed;
    attackUnarmed.action = StepAttack;
    SCaptainStep sellAtSea;
    sellAtSea.action = StepSell;
    // All four steps run against the same fixture, so each one must leave the place, the action
    // points and the gold exactly as they were.
    for (const SCaptainStep& step : {tooFar, buyAtSea, attackUnarmed, sellAtSea}) {
        const SStepOutcome out = ApplyCaptainStep(f.w, *f.ship, step);
        EXPECT_FALSE(out.done) << DescribeStep(step);
        EXPECT_EQ(f.ship->x, 7);
        EXPECT_EQ(f.ship->ap, f.ship->apMax);
        EXPECT_EQ(f.ship->gold, 100);
    }
    // Only the ship that holds the turn acts.
    AddPlayer(f.w, 1, "Stubb");
    // Handing the turn to the new ship's slot means ship 0 may not act, even with a step that
    // would otherwise be allowed.
    f.w.GTurn = 1;
    SCaptainStep fish;
    fish.action = StepFish;
    EXPECT_FALSE(ApplyCaptainStep(f.w, *f.ship, fish).done);
}

TEST(CaptainNames, EndInTheSuffixAndNeverRepeat)
{
    SWorld w;
    BuildWorld(w, 3);
    AddPlayer(w, 0, "Ahab");
    // Fills every slot after Ahab's with picked names. Each name must carry the captain suffix and
    // must not already be sailing; ShipOfName gives -1 for a name no ship has.
    for (int i = 1; i < MaxShips; ++i) {
        const std::string name = PickCaptainName(w);
        EXPECT_TRUE(IsCaptainName(name)) << name;
        EXPECT_EQ(ShipOfName(w, name), -1) << name << " sails already";
        // Adding each ship means the next pick has to avoid its name too.
        AddPlayer(w, i, name);
    }
    struct SName {
        const char* name;
        bool captain;
    };
    // These cases set out the suffix rule: the match ignores case, the space before the suffix is
    // optional, trailing spaces are ignored, and the bare suffix counts. "AI" without parentheses,
    // text after the suffix, or an empty name do not count.
    for (const SName& n : {SName{"Drake (AI)", true}, SName{"Bob(AI)", true}, SName{"Bob (ai) ", true},
                           SName{"(AI)", true}, SName{"AI", false}, SName{"Bob (AI) x", false}, SName{"Ahab", false},
                           SName{"", false}})
        EXPECT_EQ(IsCaptainName(n.name), n.captain) << '"' << n.name << '"';
}

// Seeded games of four captains, each step checked against the rules as the buttons and the pointer check them,
// and the world checked after every action.
TEST(CaptainMatch, SeededGamesEndWithACaptureByTheRules)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SWorld w;
        BuildWorld(w, seed);
        // Each name is picked before its AddPlayer, so the four captains get different names.
        for (int i = 0; i < 4; ++i)
            AddPlayer(w, i, PickCaptainName(w));

        // Counts the steps applied in this seed's game, to show that captains acted at all.
        int steps = 0;
        // The turn function PlayMatch calls for every seat. It plays at most CaptainStepsPerTurn
        // steps and returns true only when a step captured the whale, or false when the captain
        // ends its turn.
        auto checkedTurn = [&steps](SWorld& world, CShip& ship, const FAfterAction& after) {
            bool fished = false;
            for (int i = 0; i < CaptainStepsPerTurn; ++i) {
                const SCaptainStep step = NextCaptainStep(world, ship);
                if (step.action == StepEndTurn)
                    return false;
                EXPECT_TRUE(CaptainStepAllowed(world, ship, step)) << DescribeStep(step);
                if (step.action == StepFish) {
                    EXPECT_FALSE(fished) << "fished twice in one turn";
                    fished = true;
                }
                // Gold, price and action points are read before ApplyCaptainStep changes the ship.
                // The price in particular depends on the ship, and a purchase changes it.
                const int gold = ship.gold;
                const int price = step.action == StepBuy ? OfferPrice(step.offer, ship) : 0;
                const int apBefore = ship.ap;
                const SStepOutcome out = ApplyCaptainStep(world, ship, step);
                EXPECT_TRUE(out.done) << DescribeStep(step);
                ++steps;
                if (step.action == StepBuy) {
                    // A purchase must cost exactly the price offered, no more and no less.
                    EXPECT_EQ(ship.gold, gold - price);
                }
                if (step.action == StepSail) {
                    // A sail must spend at least one action point.
                    EXPECT_LT(ship.ap, apBefore);
                }
                // Called after every action, so the world check below sees each state in between
                // as well as the final one.
                after(world);
                if (out.captured)
                    return true;
            }
            // Reached only if the captain never chose StepEndTurn or made a capture within the
            // cap.
            ADD_FAILURE() << "a turn did not end within " << CaptainStepsPerTurn << " steps";
            return false;
        };
        bool valid = true;
        // All four seats get the same checked turn, and the game is limited to 1000. The last
        // lambda ANDs WorldValid over every call, so a single bad world keeps `valid` false.
        const SMatchResult r = PlayMatch(w, std::vector<FPlayTurn>(4, checkedTurn), 1000,
                                         [&valid](const SWorld& world) { valid = valid && WorldValid(world); });
        EXPECT_GE(r.winner, 0) << "seed " << seed << ": no capture in " << r.rounds << " rounds";
        EXPECT_TRUE(valid) << "seed " << seed << ": the world broke a rule";
        // The winner must be non-negative before it is used as an index into GShip.
        ASSERT_GE(r.winner, 0);
        EXPECT_GE(w.GShip[r.winner]->size, HuntingSize) << "only a ship of the hunting size attacks";
        EXPECT_GT(steps, 0);
    }
}

// The check of a world itself: each way of breaking it is seen.
TEST(CaptainMatch, WorldValidSeesEveryBreak)
{
    struct SBreak {
        const char* what;
        std::function<void(SWorld&)> breakIt;
    };
    // Each break is applied to a fresh valid world. The fish and cargo values are changed together
    // so that the hold still adds up and only the broken rule is wrong. The loop adds slots 1 to 5
    // to Ahab's, which makes six ships, and turn 3 names an empty slot.
    const SBreak breaks[] = {
        {"a ship on land", [](SWorld& w) { w.GShip[0]->x = 0; w.GShip[0]->y = 0; }},
        {"negative gold", [](SWorld& w) { w.GShip[0]->gold = -1; }},
        {"a negative fish count", [](SWorld& w) { w.GShip[0]->fishOther = -1; w.GShip[0]->cargo = -1; }},
        {"a hold over its size", [](SWorld& w) { w.GShip[0]->fishSmall = 11; w.GShip[0]->cargo = 11; }},
        {"a sixth ship", [](SWorld& w) { for (int i = 1; i < 6; ++i) AddPlayer(w, i, "S" + std::to_string(i)); }},
        {"the turn naming no ship", [](SWorld& w) { w.GTurn = 3; }},
    };
    for (const SBreak& b : breaks) {
        SWorld w;
        BuildWorld(w, 5);
        AddPlayer(w, 0, "Ahab");
        // (5, 5) is water, so the world is valid before the break, as the ASSERT requires.
        w.GShip[0]->x = 5;
        w.GShip[0]->y = 5;
        ASSERT_TRUE(WorldValid(w));
        b.breakIt(w);
        EXPECT_FALSE(WorldValid(w)) << b.what;
    }
}

} // namespace
