// Fishing: the fish bands of both kinds of water and the hauls with their limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/fishing.h"
#include "game/map.h"
#include "game/ship.h"
#include "game/whale.h"
#include "net/session.h"
#include "platform/text.h"
#include "screens/widgets.h"
#include "support/loopback_observer.h"
#include "support/fishing_world.h"
#include "support/play_world.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

using fishing::DeepX;
using fishing::DeepY;
using fishing::Draws;
using fishing::FishingTest;
using fishing::ShallowX;
using fishing::ShallowY;

// --- The bands ---------------------------------------------------------------------------------------------------

struct SBandCase {
    // The water tile to look at, a roll from 0 to 100, and the kind expected.
    const char* what;
    int x, y;
    int roll;
    EFishKind kind;
};

// Combines the FishingTest world with the case parameters.
class BandTest : public FishingTest, public ::testing::WithParamInterface<SBandCase> {};

TEST_P(BandTest, TheRollFallsInTheBandOfItsKind)
{
    const SBandCase& c = GetParam();
    EXPECT_EQ(FishKindOf(*GWorld.Map->At(c.x, c.y), c.roll), c.kind);
}

// The cases sit on both sides of each band edge. On shallow water (2, 2), small is 0..41, other
// 42..84, large 85..98 and huge 99..100. On deep water (7, 7), other is 0..29, large 30..69 and
// huge 70..100. Land and port give none.
INSTANTIATE_TEST_SUITE_P(
    Edges, BandTest,
    ::testing::Values(SBandCase{"shallow 0 small", 2, 2, 0, KindSmall}, SBandCase{"shallow 41 small", 2, 2, 41, KindSmall},
                      SBandCase{"shallow 42 other", 2, 2, 42, KindOther}, SBandCase{"shallow 84 other", 2, 2, 84, KindOther},
                      SBandCase{"shallow 85 large", 2, 2, 85, KindLarge}, SBandCase{"shallow 98 large", 2, 2, 98, KindLarge},
                      SBandCase{"shallow 99 huge", 2, 2, 99, KindHuge}, SBandCase{"shallow 100 huge", 2, 2, 100, KindHuge},
                      SBandCase{"deep 0 other", 7, 7, 0, KindOther}, SBandCase{"deep 29 other", 7, 7, 29, KindOther},
                      SBandCase{"deep 30 large", 7, 7, 30, KindLarge}, SBandCase{"deep 69 large", 7, 7, 69, KindLarge},
                      SBandCase{"deep 70 huge", 7, 7, 70, KindHuge}, SBandCase{"deep 100 huge", 7, 7, 100, KindHuge},
                      SBandCase{"land", 0, 0, 50, KindNone}, SBandCase{"port", 7, 0, 50, KindNone}),
    [](const ::testing::TestParamInfo<SBandCase>& info) { return play::CaseName(info.param.what); });

TEST_F(FishingTest, TheBandsShareTheHundredAndOneRollsAsOnTheTileInformation)
{
    struct SShare {
        int x, y;
        int small, large, huge, other;
    };
    // These counts follow from the bands. Shallow water has 42 small rolls (0..41), 43 other
    // (42..84), 14 large (85..98) and 2 huge (99, 100), which is 101 in all. Deep water has 30
    // other, 40 large and 31 huge.
    for (const SShare& s : {SShare{ShallowX, ShallowY, 42, 14, 2, 43}, SShare{DeepX, DeepY, 0, 40, 31, 30}}) {
        // Indexed by the kind FishKindOf returns.
        int count[5] = {0, 0, 0, 0, 0};
        for (int roll = 0; roll <= 100; ++roll)
            ++count[FishKindOf(*GWorld.Map->At(s.x, s.y), roll)];
        EXPECT_EQ(count[KindSmall], s.small) << s.x;
        EXPECT_EQ(count[KindLarge], s.large) << s.x;
        EXPECT_EQ(count[KindHuge], s.huge) << s.x;
        EXPECT_EQ(count[KindOther], s.other) << s.x;
        // No roll on water may give KindNone.
        EXPECT_EQ(count[KindNone], 0) << s.x;
    }
}

// --- The hauls ---------------------------------------------------------------------------------------------------

TEST_F(FishingTest, NoCatchExceedsTheCapacityOrTheFreeRoomAndDeepWaterHasNoSmallFish)
{
    // Sums every haul, so the last check shows that the bounds did not hold only because every
    // haul was empty.
    int caught = 0;
    for (short size = 1; size <= 5; ++size) {
        ship->size = size;
        // catchMax and cargoMax are set to five and ten times the size, and `cargo` runs from an
        // empty hold, through 3 and four short of full, to full.
        ship->catchMax = static_cast<short>(5 * size);
        ship->cargoMax = 10 * size;
        for (int cargo : {0, 3, 10 * size - 4, 10 * size}) {
            ship->cargo = cargo;
            for (unsigned seed = 1; seed <= 60; ++seed) {
                for (bool deep : {false, true}) {
                    const SCatch c = deep ? CatchWithSeed(seed, DeepX, DeepY) : CatchWithSeed(seed, ShallowX, ShallowY);
                    ASSERT_GE(c.small, 0);
                    ASSERT_GE(c.large, 0);
                    ASSERT_GE(c.huge, 0);
                    ASSERT_GE(c.other, 0);
                    // A haul is bounded both by the per-catch capacity and by the room left in the
                    // hold.
                    ASSERT_LE(c.Total(), ship->catchMax) << "size " << size << " seed " << seed;
                    ASSERT_LE(c.Total(), ship->cargoMax - cargo) << "size " << size << " seed " << seed;
                    if (deep) {
                        // Deep water has no small band, so no deep catch may hold small fish.
                        ASSERT_EQ(c.small, 0) << "seed " << seed;
                    }
                    caught += c.Total();
                }
            }
        }
    }
    EXPECT_GT(caught, 0) << "the hauls bring fish at all";
}

TEST_F(FishingTest, AFullHoldCatchesNothing)
{
    // With no room left, every seed must give an empty catch.
    ship->cargo = ship->cargoMax;
    for (unsigned seed = 1; seed <= 200; ++seed)
        ASSERT_EQ(CatchWithSeed(seed, ShallowX, ShallowY).Total(), 0) << "seed " << seed;
}

TEST_F(FishingTest, ThreeFreeUnitsTakeExactlyThreeWhenTheHaulsWouldBringMore)
{
    // Seed 2 gives a size-1 ship amounts of 8 in all (more than its capacity of 5).
    const std::vector<int> d = Draws(2, 10);
    // The even draws are the amounts. The first amount is shared over the four hauls, so it counts
    // as a quarter, and the later ones count whole; a total of 5 or more means the capacity of 5
    // is what limits the catch.
    ASSERT_GE((d[0] % 5) / 4 + d[2] % 5 + d[4] % 5 + d[6] % 5, 5);
    EXPECT_EQ(CatchWithSeed(2, ShallowX, ShallowY).Total(), 5) << "the capacity limits an empty hold";
    ship->cargo = ship->cargoMax - 3;
    EXPECT_EQ(CatchWithSeed(2, ShallowX, ShallowY).Total(), 3);

    // Whatever the draws: with three free units the catch is what an empty hold would take, but at most 3.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        ship->cargo = 0;
        const int open = CatchWithSeed(seed, ShallowX, ShallowY).Total();
        ship->cargo = ship->cargoMax - 3;
        ASSERT_EQ(CatchWithSeed(seed, ShallowX, ShallowY).Total(), std::min(open, 3)) << "seed " << seed;
    }
}

TEST_F(FishingTest, OnlyTheFirstAmountIsSharedOverTheHaulsAndItIsDrawnBeforeTheRoll)
{
    // Size 1: four hauls, capacity 5. Each seed was picked for its first draws, checked here.
    {
        // Seed 3134: first amount draw 4 (4 / 4 = 1 fish), first roll 21, every later amount 0.
        const std::vector<int> d = Draws(3134, 10);
        // The amounts are the even draws taken mod 5. Here 4 / 4 gives one fish to share.
        ASSERT_EQ(d[0] % 5, 4);
        // The roll is the odd draw taken mod 101. A roll below 30 is small on shallow water (below
        // 42) and other on deep water (below 30), so the same draws give one fish of each kind.
        ASSERT_LT(d[1] % 101, 30);
        ASSERT_EQ(d[2] % 5 + d[4] % 5 + d[6] % 5, 0);
        const SCatch shallow = CatchWithSeed(3134, ShallowX, ShallowY);
        EXPECT_EQ(shallow.small, 1);
        EXPECT_EQ(shallow.Total(), 1);
        const SCatch deep = CatchWithSeed(3134, DeepX, DeepY);
        EXPECT_EQ(deep.other, 1) << "the same roll brings other fish on deep water";
        EXPECT_EQ(deep.Total(), 1);
    }
    {
        // Seed 259: first amount draw 3, which the four hauls share as 0; every later amount 0.
        const std::vector<int> d = Draws(259, 10);
        // In integer division 3 / 4 is 0, so the shared first amount brings nothing.
        ASSERT_EQ(d[0] % 5, 3);
        ASSERT_EQ(d[2] % 5 + d[4] % 5 + d[6] % 5, 0);
        EXPECT_EQ(CatchWithSeed(259, ShallowX, ShallowY).Total(), 0);
    }
    {
        // Seed 2437: first amount 0, second amount 4 whole with the roll 94 (large on shallow water), then 0.
        const std::vector<int> d = Draws(2437, 10);
        ASSERT_EQ(d[0] % 5, 0);
        // The second amount is not shared, so 4 counts whole. The roll 94 falls in the shallow
        // large band, 85..98.
        ASSERT_EQ(d[2] % 5, 4);
        ASSERT_EQ(d[3] % 101, 94);
        ASSERT_EQ(d[4] % 5 + d[6] % 5, 0);
        const SCatch c = CatchWithSeed(2437, ShallowX, ShallowY);
        EXPECT_EQ(c.large, 4);
        EXPECT_EQ(c.Total(), 4);
    }
}

} // namespace
