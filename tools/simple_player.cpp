#include "simple_player.h"

#include <cstdlib>

#include "game/buy.h"
#include "game/fishing.h"
#include "game/map.h"
#include "game/orders.h"
#include "game/port.h"
#include "game/ship.h"
#include "game/shop.h"
#include "game/world.h"

namespace {

// The nearest port that no other ship lies in, or the nearest of all when every one is taken.
const CPort* NearestPort(const SWorld& w, const CShip& ship)
{
    const CPort* best = nullptr;
    int bestCost = 0;
    for (const CPort* port : w.GPort) {
        const int cost = GridDistance(ship.x, ship.y, port->x, port->y) +
                         (OtherShipOn(w, &ship, port->x, port->y) ? 100 : 0);
        if (!best || cost < bestCost) {
            best = port;
            bestCost = cost;
        }
    }
    return best;
}

// To the free tile in reach nearest the goal; when nothing in reach is nearer, to any free tile in reach.
void SailToward(SWorld& w, CShip& ship, int goalX, int goalY, const FAfterAction& after)
{
    int bestX = ship.x, bestY = ship.y;
    int best = GridDistance(ship.x, ship.y, goalX, goalY);
    int anyX = ship.x, anyY = ship.y, seen = 0;
    for (int y = 0; y < CMap::Size; ++y)
        for (int x = 0; x < CMap::Size; ++x) {
            if (!CanSail(w, ship, x, y))
                continue;
            const int left = GridDistance(x, y, goalX, goalY);
            if (left < best) {
                best = left;
                bestX = x;
                bestY = y;
            }
            if (rand() % ++seen == 0) {
                anyX = x;
                anyY = y;
            }
        }
    if (bestX == ship.x && bestY == ship.y) {
        bestX = anyX;
        bestY = anyY;
    }
    if (bestX == ship.x && bestY == ship.y)
        return;
    Sail(ship, bestX, bestY);
    after(w);
}

} // namespace

bool SimpleTurn(SWorld& w, CShip& ship, const FAfterAction& after, bool hunts)
{
    const STile* here = w.Map->At(ship.x, ship.y);
    if (here->type == Port) {
        if (const CPort* port = PortAt(w, ship.x, ship.y)) {
            for (int k = 0; k < FishKinds; ++k) {
                SellFish(ship, *port, k);
                after(w);
            }
            if (ship.size < HuntingSize && ship.gold >= OfferPrice(BuySize, ship)) {
                BuyOffer(ship, BuySize);
                after(w);
            } else if (ship.size >= HuntingSize && ship.harpoons < 3 && ship.gold >= OfferPrice(BuyHarpoon, ship)) {
                BuyOffer(ship, BuyHarpoon);
                after(w);
            }
        }
    }
    if (hunts && CanAttack(w, ship)) {
        const bool captured = HarpoonWhale(ship, RollAttack());
        after(w);
        return captured;
    }

    const bool wantPort = ship.cargo * 4 >= ship.cargoMax * 3 ||
                          (ship.size < HuntingSize && ship.gold >= OfferPrice(BuySize, ship));
    const bool water = here->type == ShallowWater || here->type == DeepWater;
    if (wantPort) {
        const CPort* port = NearestPort(w, ship);
        SailToward(w, ship, port->x, port->y, after);
    } else if (water && ship.ap > 0 && ship.cargo < ship.cargoMax && rand() % 3 != 0) {
        // As the Fish button, only with moves left: a game started again in the middle of its turn may find them
        // spent.
        CatchFish(w, ship);
        EndFishing(ship);
        after(w);
    } else {
        const int x = rand() % CMap::Size;
        const int y = rand() % CMap::Size;
        SailToward(w, ship, x, y, after);
    }
    return false;
}
