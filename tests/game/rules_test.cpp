// The rules on worlds of their own: a test or a headless game makes a fresh world, and a rule changes only the world
// it is given. Sailing, the hunt, trading and the turn, each as a table of cases.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/buy.h"
#include "game/map.h"
#include "game/orders.h"
#include "game/port.h"
#include "game/roster.h"
#include "game/ship.h"
#include "game/shop.h"
#include "game/turns.h"
#include "game/whale.h"
#include "game/world.h"
#include "net/session.h"

namespace {

// A fresh world with ships placed by hand and the whale out of the way.
struct SFreshWorld {
    SWorld w;
    // Each SFreshWorld owns its world w, which the first test shows is apart from the running
    // GWorld and from any other SFreshWorld. With the default of two ships, ship 0 stands at (2,
    // 2) and ship 1 at (5, 2), since ship i is placed at column 2 + 3i on row 2. The whale is
    // moved to (12, 12) so that it blocks none of the tiles the tests use unless a test moves it.
    explicit SFreshWorld(int ships = 2)
    {
        BuildWorld(w, 7);
        for (int i = 0; i < ships; ++i) {
            AddPlayer(w, i, "Captain " + std::to_string(i));
            w.GShip[i]->x = 2 + 3 * i;
            w.GShip[i]->y = 2;
        }
        w.Whale->x = 12;
        w.Whale->y = 12;
    }
    CShip& Ship(int i) { return *w.GShip[i]; }
};

TEST(FreshWorld, TwoWorldsAndTheRunningGameDoNotShareAnything)
{
    // The running game's ship count is read before the two fresh worlds are built, so any ship
    // they add to GWorld would show up as a difference.
    const size_t runningShips = GWorld.GShip.size();
    SFreshWorld a, b;
    Sail(a.Ship(0), 3, 2);
    AdvanceTurn(a.w);
    EXPECT_EQ(b.Ship(0).x, 2);
    EXPECT_EQ(b.w.GTurn, 0);
    EXPECT_NE(a.w.Map, b.w.Map);
    EXPECT_EQ(GWorld.GShip.size(), runningShips);
}

struct SSailCase {
    const char* what;
    int ap, x, y;
    bool allowed;
};

TEST(FreshWorld, SailingFollowsReachWaterShipsAndTheWhale)
{
    // Ship 0 starts at (2, 2), ship 1 at (5, 2) and the whale at (2, 4); cost is the grid
    // distance, e.g. (3, 3) is 1 + 1 = 2 within 2 points, while (4, 3) is 3. Ship 1's tile is 3
    // away with 3 points, and (-1, 2) is 3 away with 9 points, so only occupancy or the edge
    // refuses those. The port at (0, 7) is 2 + 5 = 7 away with 8 points.
    const SSailCase cases[] = {
        {"one tile east", 2, 3, 2, true},
        {"two tiles, diagonal in grid distance", 2, 3, 3, true},
        {"beyond the action points", 2, 4, 3, false},
        {"onto land", 2, 0, 2, false},
        {"onto its own tile", 2, 2, 2, false},
        {"onto the other ship", 3, 5, 2, false},
        {"onto the whale", 2, 2, 4, false},
        {"off the map", 9, -1, 2, false},
        {"into a port within reach", 8, 0, 7, true},
    };
    for (const SSailCase& c : cases) {
        SCOPED_TRACE(c.what);
        SFreshWorld f;
        f.w.Whale->x = 2;
        f.w.Whale->y = 4;
        CShip& ship = f.Ship(0);
        // ap is a short, so the int from the table is narrowed.
        ship.ap = static_cast<short>(c.ap);
        ASSERT_EQ(CanSail(f.w, ship, c.x, c.y), c.allowed);
        if (c.allowed) {
            Sail(ship, c.x, c.y);
            EXPECT_EQ(ship.x, c.x);
            EXPECT_EQ(ship.y, c.y);
            // For the port case this leaves 8 - 7 = 1 action point.
            EXPECT_EQ(ship.ap, c.ap - GridDistance(2, 2, c.x, c.y));
        }
    }
}

struct SHuntCase {
    const char* what;
    short size;
    int harpoons, ap, whaleX;
    bool canAttack;
};

TEST(FreshWorld, OnlyASizeFiveShipWithAHarpoonAttacksAWhaleInReach)
{
    // Ship 0 is alone at (2, 2) and the whale sits on row 2 at column whaleX. Reach is measured
    // against the action points: whale at column 4 is 2 away, in reach with 3 points and out of
    // reach with 1, and with 0 points even a whale 1 away cannot be attacked.
    const SHuntCase cases[] = {
        {"armed and in reach", 5, 1, 3, 4, true},
        {"too small", 4, 1, 3, 4, false},
        {"no harpoon", 5, 0, 3, 4, false},
        {"out of reach", 5, 1, 1, 4, false},
        {"no action points left", 5, 1, 0, 3, false},
    };
    for (const SHuntCase& c : cases) {
        SCOPED_TRACE(c.what);
        SFreshWorld f(1);
        CShip& ship = f.Ship(0);
        ship.size = c.size;
        ship.harpoons = c.harpoons;
        ship.ap = static_cast<short>(c.ap);
        f.w.Whale->x = c.whaleX;
        f.w.Whale->y = 2;
        EXPECT_EQ(CanAttack(f.w, ship), c.canAttack);
    }
    // HarpoonWhale is called directly, without CanAttack. A roll one below CaptureRoll misses, yet
    // it still uses all 3 action points and one harpoon; a roll of exactly CaptureRoll captures
    // and uses the second harpoon.
    SFreshWorld f(1);
    CShip& ship = f.Ship(0);
    ship.harpoons = 2;
    ship.ap = 3;
    EXPECT_FALSE(HarpoonWhale(ship, CaptureRoll - 1));
    EXPECT_EQ(ship.ap, 0);
    EXPECT_EQ(ship.harpoons, 1);
    EXPECT_TRUE(HarpoonWhale(ship, CaptureRoll));
    EXPECT_EQ(ship.harpoons, 0);
}

TEST(FreshWorld, TradingPaysThePortsPricesAndTheShopsPrices)
{
    SFreshWorld f(1);
    CShip& ship = f.Ship(0);
    // (7, 0) is a port tile, and (7, 1) is shallow water, so PortAt finds nothing there.
    const CPort* port = PortAt(f.w, 7, 0);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(PortAt(f.w, 7, 1), nullptr);
    ship.fishSmall = 3;
    ship.fishHuge = 2;
    ship.cargo = 5;
    ship.gold = 0;
    SellFish(ship, *port, 0);
    SellFish(ship, *port, 2);
    // SellFish is called with 0 and then 2, and the gold works out to 3 small at priceSmall plus 2
    // huge at priceHuge. Afterwards the cargo and both counts are emptied.
    EXPECT_EQ(ship.gold, 3 * port->priceSmall + 2 * port->priceHuge);
    EXPECT_EQ(ship.cargo, 0);
    EXPECT_EQ(ship.fishSmall + ship.fishHuge, 0);

    // The bigger ship costs 500 for a size-1 ship: 499 is refused and the size stays 1, while
    // exactly 500 buys it and spends all the gold. The new size 2 gives apMax 3. Then a harpoon
    // for this size-2 ship is priced at 2000.
    ship.gold = 499;
    EXPECT_FALSE(BuyOffer(ship, BuySize)) << "a size-1 ship's bigger ship costs 500";
    EXPECT_EQ(ship.size, 1);
    ship.gold = 500;
    EXPECT_TRUE(BuyOffer(ship, BuySize));
    EXPECT_EQ(ship.size, 2);
    EXPECT_EQ(ship.gold, 0);
    EXPECT_EQ(ship.apMax, 3);
    ship.gold = OfferPrice(BuyHarpoon, ship);
    EXPECT_EQ(ship.gold, 2000);
    EXPECT_TRUE(BuyOffer(ship, BuyHarpoon));
    EXPECT_EQ(ship.harpoons, 1);
    EXPECT_EQ(ship.gold, 0);
}

TEST(FreshWorld, DistancesOfAnyTilesAPeerNamesDoNotOverflow)
{
    const int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
    EXPECT_EQ(GridDistance(2, 3, 5, 1), 5);
    // A plain difference of these columns would overflow int; the distance instead stops at
    // INT_MAX. 1426063367 + 1392508924 = 2818572291 also passes INT_MAX, so it too comes out as
    // INT_MAX.
    EXPECT_EQ(GridDistance(big, 0, small, 0), big);
    EXPECT_EQ(GridDistance(1426063367, 0, -1392508924, 0), big);
    SFreshWorld f;
    EXPECT_FALSE(CanSail(f.w, f.Ship(0), big, small));
}

TEST(FreshWorld, TheTurnGoesRoundInJoiningOrderWithFullActionPoints)
{
    // Three ships, with the turn starting at player 0. Each AdvanceTurn hands it to the next in
    // joining order and wraps from 2 back to 0, while GTurnNR counts 2, 3, 4, 5. Zeroing the next
    // holder's points first shows that the turn refills them to apMax.
    SFreshWorld f(3);
    const int expected[] = {1, 2, 0, 1};
    for (int i = 0; i < 4; ++i) {
        f.Ship(expected[i]).ap = 0;
        AdvanceTurn(f.w);
        EXPECT_EQ(f.w.GTurn, expected[i]);
        EXPECT_EQ(f.w.GTurnNR, 2 + i);
        EXPECT_EQ(f.Ship(expected[i]).ap, f.Ship(expected[i]).apMax);
    }
    // At INT_MAX the turn number is left where it is instead of wrapping.
    f.w.GTurnNR = std::numeric_limits<int>::max();
    AdvanceTurn(f.w);
    EXPECT_EQ(f.w.GTurnNR, std::numeric_limits<int>::max()) << "the count stops rather than overflow";
}

} // namespace
