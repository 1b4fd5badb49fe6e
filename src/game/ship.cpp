/*
 * Creates a player's starting ship and applies purchases to it. The constructor sets the starting
 * values and then draws a random tile. Upgrade derives the capacities from the size, which
 * BuyOffer raises before calling it.
 */
#include "game/ship.h"

#include <cstdlib>
#include <utility>

#include "game/buy.h"

CShip::CShip(int id, std::string name)
    : name(std::move(name)), id(id), x(0), y(0), size(1), hull(0), hullMax(0), ap(0), apMax(2), catchMax(5),
      fishSmall(0), fishLarge(0), fishHuge(0), fishOther(0), cargo(0), cargoMax(10), gold(25), harpoons(0)
{
    // Two separate statements: the column is drawn before the row.
    x = rand() % 13 + 1;
    y = rand() % 13 + 1;
    ap = apMax;
    hullMax = 2 * size;
    hull = hullMax;
}

CShip::~CShip()
{
    id = x = y = 0;
    size = hull = hullMax = ap = apMax = catchMax = 0;
    fishSmall = fishLarge = fishHuge = fishOther = 0;
    cargo = cargoMax = gold = harpoons = 0;
    name.clear();
}

void CShip::Upgrade(int type)
{
    if (type == BuySize) {
        // Example: reaching size 3 gives hull 45, 4 action points, a hold of 30 and a catch of 15.
        // Both hull and action points are refilled.
        hullMax = static_cast<short>(15 * size);
        hull = hullMax;
        apMax = static_cast<short>(size + 1);
        ap = apMax;
        cargoMax = 10 * size;
        catchMax = static_cast<short>(5 * size);
    } else if (type == BuyHarpoon) {
        harpoons += 1;
    }
}
