/*
 * Movement and attack rules on the shared world. CanSail and CanAttack read the map, the other
 * ships and the whale, while Sail and HarpoonWhale change only the ship, so callers test first and
 * then apply. Every reach test compares the column-plus-row GridDistance with the ship's action
 * points.
 */
#include "game/orders.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "game/map.h"
#include "game/ship.h"
#include "game/whale.h"
#include "game/world.h"

int GridDistance(int x1, int y1, int x2, int y2)
{
    // Tiles can come from another machine: any two ints give their distance, stopping at the largest int.
    const long long d = std::llabs(static_cast<long long>(x1) - x2) + std::llabs(static_cast<long long>(y1) - y2);
    // Example: from (2, 3) to (5, 1) is 3 + 2 = 5. The subtraction is done in long long, so even
    // the smallest and largest int can be compared before the clamp.
    return static_cast<int>(std::min<long long>(d, std::numeric_limits<int>::max()));
}

bool OtherShipOn(const SWorld& w, const CShip* self, int x, int y)
{
    for (const CShip* ship : w.GShip)
        if (ship && ship != self && ship->x == x && ship->y == y)
            return true;
    return false;
}

bool WhaleOn(const SWorld& w, int x, int y)
{
    return w.Whale && w.Whale->x == x && w.Whale->y == y;
}

bool CanSail(const SWorld& w, const CShip& ship, int x, int y)
{
    const STile* tile = w.Map ? w.Map->At(x, y) : nullptr;
    // type <= 0 rejects land and any negative kind. The ship's own tile is refused, so a move
    // always costs at least one point.
    if (!tile || tile->type <= 0 || (x == ship.x && y == ship.y))
        return false;
    return GridDistance(ship.x, ship.y, x, y) <= ship.ap && !OtherShipOn(w, &ship, x, y) && !WhaleOn(w, x, y);
}

void Sail(CShip& ship, int x, int y)
{
    const int d = GridDistance(ship.x, ship.y, x, y);
    ship.x = x;
    ship.y = y;
    // After CanSail holds, d is between 1 and ap, so the result stays at zero or above.
    ship.ap = static_cast<short>(ship.ap - d);
}

bool CanHunt(const CShip& ship)
{
    return ship.size >= HuntingSize && ship.harpoons >= 1;
}

bool CanAttack(const SWorld& w, const CShip& ship)
{
    if (!w.Whale || !CanHunt(ship))
        return false;
    const int d = GridDistance(ship.x, ship.y, w.Whale->x, w.Whale->y);
    // d >= 1 keeps the whale off the ship's own tile, and another ship on the whale's tile blocks
    // the attack.
    return d >= 1 && d <= ship.ap && !OtherShipOn(w, &ship, w.Whale->x, w.Whale->y);
}

int RollAttack()
{
    // Two separate draws, the first before the second.
    const int first = rand() % 75;
    const int second = rand() % 75;
    return first + second;
}

bool HarpoonWhale(CShip& ship, int roll)
{
    ship.ap = 0;
    ship.harpoons -= 1;
    // Each draw is 0 to 74, so a capture needs a sum from 90 to 148.
    return roll >= CaptureRoll;
}
