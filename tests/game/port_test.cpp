/*
 * Checks how a port and a shop offer are built. A CPort keeps its name and position and gets fixed
 * fish prices. It then draws its docking space and docking fee from rand(), in that order, so the
 * port tests call srand first to know the sequence. CBuy keeps its arguments and starts with no
 * price.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/buy.h"
#include "game/port.h"

namespace {

TEST(CPortTest, PaysTheFixedPricesForSmallLargeHugeAndOtherFish)
{
    srand(1);
    CPort port("Port Royale", 7, 0);
    EXPECT_EQ(port.name, "Port Royale");
    EXPECT_EQ(port.x, 7);
    EXPECT_EQ(port.y, 0);
    EXPECT_FLOAT_EQ(port.priceFactor, 1.0f);
    EXPECT_EQ(port.priceSmall, 4);
    EXPECT_EQ(port.priceLarge, 10);
    EXPECT_EQ(port.priceHuge, 15);
    EXPECT_EQ(port.priceOther, 8);
}

TEST(CPortTest, DrawsDockingSpaceThenDockingFee)
{
    for (unsigned seed : {1u, 19u, 555u, 123456u}) {
        srand(seed);
        // These calls repeat the draws the constructor should make: space as rand() % 5 + 1
        // (1..5), then fee as rand() % 5 + 5 (5..9). The third draw shows that no other draw came
        // in between.
        const int space = rand() % 5 + 1;
        const int fee = rand() % 5 + 5;
        const int next = rand();
        srand(seed);
        CPort port("P", 0, 7);
        EXPECT_EQ(port.dockingSpace, space) << "seed " << seed;
        EXPECT_EQ(port.dockingFee, fee) << "seed " << seed;
        EXPECT_EQ(rand(), next) << "a port draws exactly two numbers";
    }
}

TEST(CPortTest, DockingValuesStayInTheirRangesAndReachEveryValue)
{
    srand(2);
    // The arrays are sized to be indexed by the value itself: space goes up to 5 and the fee up to
    // 9.
    bool spaceSeen[6] = {}, feeSeen[10] = {};
    // 2000 ports from one seed give enough draws for every value to turn up.
    for (int i = 0; i < 2000; ++i) {
        CPort port("P", 14, 7);
        ASSERT_GE(port.dockingSpace, 1);
        ASSERT_LE(port.dockingSpace, 5);
        ASSERT_GE(port.dockingFee, 5);
        ASSERT_LE(port.dockingFee, 9);
        spaceSeen[port.dockingSpace] = true;
        feeSeen[port.dockingFee] = true;
    }
    for (int v = 1; v <= 5; ++v)
        EXPECT_TRUE(spaceSeen[v]) << "space " << v;
    for (int v = 5; v <= 9; ++v)
        EXPECT_TRUE(feeSeen[v]) << "fee " << v;
}

TEST(CBuyTest, KeepsItsArgumentsAndStartsWithoutAPrice)
{
    CBuy offer(BuyHarpoon, 263, 220, 48, 40);
    EXPECT_EQ(offer.type, BuyHarpoon);
    EXPECT_EQ(offer.price, 0);
    EXPECT_EQ(offer.x, 263);
    EXPECT_EQ(offer.y, 220);
    EXPECT_EQ(offer.width, 48);
    EXPECT_EQ(offer.height, 40);
    // The offer kinds' numeric values are pinned to 0 and 1.
    EXPECT_EQ(static_cast<int>(BuySize), 0);
    EXPECT_EQ(static_cast<int>(BuyHarpoon), 1);
}

} // namespace
