/*
 * Looks up ports and carries out trades on a ship. FishCount and FishPrice map a kind index onto
 * the ship's and the port's fields, and SellFish empties one kind into gold. BuyOffer checks the
 * price and the caps before charging and calling CShip::Upgrade. The referee replays SellFish and
 * BuyOffer on copies, so a change here changes what the host accepts.
 */
#include "game/shop.h"

#include <algorithm>
#include <limits>

#include "game/port.h"
#include "game/ship.h"
#include "game/world.h"

const CPort* PortAt(const SWorld& w, int x, int y)
{
    const CPort* found = nullptr;
    for (const CPort* port : w.GPort)
        if (port && port->x == x && port->y == y)
            found = port;
    return found;
}

short& FishCount(CShip& ship, int kind)
{
    switch (kind) {
    case 0: return ship.fishSmall;
    case 1: return ship.fishLarge;
    case 2: return ship.fishHuge;
    // Any kind outside 0 to 2, negative ones included, selects the other fish.
    default: return ship.fishOther;
    }
}

short FishCount(const CShip& ship, int kind)
{
    // The const_cast only lets the read share the switch above; nothing is written through it.
    return FishCount(const_cast<CShip&>(ship), kind);
}

int FishPrice(const CPort& port, int kind)
{
    switch (kind) {
    case 0: return port.priceSmall;
    case 1: return port.priceLarge;
    case 2: return port.priceHuge;
    default: return port.priceOther;
    }
}

void SellFish(CShip& ship, const CPort& port, int kind)
{
    short& count = FishCount(ship, kind);
    // Counts and prices can come from another machine: the gold stops at its largest value rather than wrap.
    const long long gold = static_cast<long long>(ship.gold) + static_cast<long long>(count) * FishPrice(port, kind);
    ship.gold = static_cast<int>(std::min<long long>(gold, std::numeric_limits<int>::max()));
    // Cargo drops by exactly the count sold, keeping it equal to the sum of the four fish counts.
    ship.cargo -= count;
    count = 0;
}

int OfferPrice(EBuyType type, const CShip& ship)
{
    // Each size level adds 500, on top of a part set by the offer's type value.
    return 500 * ship.size + 1000 * type;
}

bool BuyOffer(CShip& ship, EBuyType type)
{
    const int price = OfferPrice(type, ship);
    if (ship.gold < price || (type == BuySize && ship.size >= MaxShipSize) ||
        (type == BuyHarpoon && ship.harpoons >= MaxHarpoons))
        return false;
    ship.gold -= price;
    // The size is raised before Upgrade, which reads the new size to set the hull, action points,
    // hold and catch.
    if (type == BuySize)
        ship.size = static_cast<short>(ship.size + 1);
    ship.Upgrade(type);
    return true;
}
