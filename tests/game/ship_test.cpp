/*
 * Checks CShip on the shared sea world of the SeaTest fixture: the starting values of a new ship
 * and the two random draws that place it on water, then Upgrade for each kind of purchase. Fields
 * packs every field but the name into one tuple, so that a whole ship can be compared before and
 * after an Upgrade. A test that expects one field to change edits that field in the saved tuple by
 * index first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

#include "game/buy.h"
#include "game/ship.h"
#include "support/sea_world.h"

namespace {

using sea::SeaTest;

// Every field of a ship but the name, for comparing a ship before and after.
auto Fields(const CShip& s)
{
    // In this order harpoons is element 16, which UpgradeHarpoonAddsOneHarpoonAndNothingElse edits
    // by that index.
    return std::make_tuple(s.id, s.x, s.y, s.size, s.hull, s.hullMax, s.ap, s.apMax, s.catchMax, s.fishSmall,
                           s.fishLarge, s.fishHuge, s.fishOther, s.cargo, s.cargoMax, s.gold, s.harpoons);
}

TEST_F(SeaTest, NewShipHasTheStartingValues)
{
    CShip ship(3, "Ahab");
    EXPECT_EQ(ship.name, "Ahab");
    EXPECT_EQ(ship.id, 3);
    EXPECT_EQ(ship.size, 1);
    EXPECT_EQ(ship.hull, 2);
    EXPECT_EQ(ship.hullMax, 2);
    EXPECT_EQ(ship.ap, 2);
    EXPECT_EQ(ship.apMax, 2);
    EXPECT_EQ(ship.catchMax, 5);
    EXPECT_EQ(ship.fishSmall, 0);
    EXPECT_EQ(ship.fishLarge, 0);
    EXPECT_EQ(ship.fishHuge, 0);
    EXPECT_EQ(ship.fishOther, 0);
    EXPECT_EQ(ship.cargo, 0);
    EXPECT_EQ(ship.cargoMax, 10);
    EXPECT_EQ(ship.gold, 25);
    EXPECT_EQ(ship.harpoons, 0);
}

TEST_F(SeaTest, NewShipDrawsItsColumnThenItsRow)
{
    // Each seed is replayed by hand: the constructor takes rand() % 13 + 1 for x and then for y,
    // each in 1..13. The unchanged third draw shows that it takes no more numbers than these two.
    for (unsigned seed : {1u, 2u, 77u, 31337u}) {
        srand(seed);
        const int first = rand();
        const int second = rand();
        const int third = rand();
        srand(seed);
        CShip ship(0, "A");
        EXPECT_EQ(ship.x, first % 13 + 1) << "seed " << seed;
        EXPECT_EQ(ship.y, second % 13 + 1) << "seed " << seed;
        EXPECT_EQ(rand(), third) << "a new ship draws exactly two numbers";
    }
}

TEST_F(SeaTest, NewShipsStandOnWaterInsideTheRing)
{
    // 500 ships from one seed all land in columns and rows 1..13, which leaves out the outer ring
    // of land and ports at 0 and 14, and every one of them stands on shallow or deep water.
    srand(5);
    for (int i = 0; i < 500; ++i) {
        CShip ship(i, "A");
        ASSERT_GE(ship.x, 1);
        ASSERT_LE(ship.x, 13);
        ASSERT_GE(ship.y, 1);
        ASSERT_LE(ship.y, 13);
        const short type = GWorld.Map->At(ship.x, ship.y)->type;
        ASSERT_TRUE(type == ShallowWater || type == DeepWater);
    }
}

// Size purchase: the shop raises the size, Upgrade recomputes what depends on it and keeps the rest.
struct SSizeRow {
    // Per size, the table gives hullMax 15 * size, apMax size + 1, catchMax 5 * size and cargoMax
    // 10 * size, e.g. size 3 gives 45, 4, 15 and 30.
    short size, hull, ap, catchMax;
    int cargoMax;
};

class UpgradeSizeTest : public SeaTest, public ::testing::WithParamInterface<SSizeRow> {};

TEST_P(UpgradeSizeTest, RecomputesTheSizeDependentValues)
{
    const SSizeRow& row = GetParam();
    CShip ship(0, "A");
    ship.x = 4;
    ship.y = 9;
    ship.fishSmall = 3;
    ship.fishLarge = 2;
    ship.fishHuge = 1;
    ship.fishOther = 4;
    ship.cargo = 10;
    ship.gold = 123;
    ship.harpoons = 2;
    ship.ap = 0;
    ship.hull = 1;
    // The size is set before Upgrade because Upgrade(BuySize) keeps the size as it finds it. It
    // then refills hull (here 1) and ap (here 0) to their new maxima.
    ship.size = row.size;

    ship.Upgrade(BuySize);
    EXPECT_EQ(ship.size, row.size);
    EXPECT_EQ(ship.hullMax, row.hull);
    EXPECT_EQ(ship.hull, row.hull);
    EXPECT_EQ(ship.apMax, row.ap);
    EXPECT_EQ(ship.ap, row.ap);
    EXPECT_EQ(ship.cargoMax, row.cargoMax);
    EXPECT_EQ(ship.catchMax, row.catchMax);
    EXPECT_EQ(std::make_tuple(ship.x, ship.y, ship.fishSmall, ship.fishLarge, ship.fishHuge, ship.fishOther,
                              ship.cargo, ship.gold, ship.harpoons),
              std::make_tuple(4, 9, short{3}, short{2}, short{1}, short{4}, 10, 123, 2));
}

INSTANTIATE_TEST_SUITE_P(Sizes, UpgradeSizeTest,
                         ::testing::Values(SSizeRow{2, 30, 3, 10, 20}, SSizeRow{3, 45, 4, 15, 30},
                                           SSizeRow{4, 60, 5, 20, 40}, SSizeRow{5, 75, 6, 25, 50}));

TEST_F(SeaTest, UpgradeHarpoonAddsOneHarpoonAndNothingElse)
{
    CShip ship(0, "A");
    ship.harpoons = 1;
    auto before = Fields(ship);
    // The only change expected is harpoons going from 1 to 2.
    std::get<16>(before) = 2;
    ship.Upgrade(BuyHarpoon);
    EXPECT_EQ(Fields(ship), before);
}

TEST_F(SeaTest, UpgradeWithAnUnknownKindChangesNothing)
{
    CShip ship(0, "A");
    ship.size = 3;
    const auto before = Fields(ship);
    // Neither 2 nor -1 names a purchase Upgrade acts on, so every field stays the same.
    ship.Upgrade(2);
    ship.Upgrade(-1);
    EXPECT_EQ(Fields(ship), before);
}

} // namespace
