#include "game/captain.h"

#include <cctype>
#include <climits>

#include "game/map.h"
#include "game/orders.h"
#include "game/port.h"
#include "game/roster.h"
#include "game/ship.h"
#include "game/shop.h"
#include "game/whale.h"
#include "game/world.h"

const char* const CaptainSuffix = " (AI)";

namespace {

const char* const CaptainNames[] = {"Drake",  "Hawkins", "Frobisher", "Raleigh", "Magellan", "Cabot",
                                    "Hudson", "Tasman",  "Cook",      "Bering",  "Vespucci", "Baffin"};

// A hold with less room than this share of one catch goes to port: the next catch would mostly go back overboard.
constexpr int SellWhenRoomBelowPercent = 60;

bool IsWater(const SWorld& w, int x, int y)
{
    const STile* tile = w.Map ? w.Map->At(x, y) : nullptr;
    return tile && (tile->type == ShallowWater || tile->type == DeepWater);
}

// The port the ship lies in, as the Enter Port button finds it: a port tile with a port on it.
const CPort* PortHere(const SWorld& w, const CShip& ship)
{
    const STile* tile = w.Map ? w.Map->At(ship.x, ship.y) : nullptr;
    if (!tile || tile->type != Port)
        return nullptr;
    return PortAt(w, ship.x, ship.y);
}

int CeilDiv(int a, int b)
{
    return b <= 0 ? INT_MAX / 4 : (a + b - 1) / b;
}

// The best price any port pays for a fish of each kind: every port's prices show on its screen.
struct SPrices {
    int kind[FishKinds] = {0, 0, 0, 0};
};

SPrices BestPrices(const SWorld& w)
{
    SPrices best;
    for (const CPort* port : w.GPort)
        for (int k = 0; k < FishKinds; ++k)
            if (port && FishPrice(*port, k) > best.kind[k])
                best.kind[k] = FishPrice(*port, k);
    return best;
}

// What one fish caught on the tile is worth on average: the tile's fish bands over the roll's 101 values.
double FishValue(const STile& tile, const SPrices& prices)
{
    int sum = 0;
    for (int roll = 0; roll <= 100; ++roll) {
        const EFishKind kind = FishKindOf(tile, roll);
        if (kind != KindNone)
            sum += prices.kind[kind];
    }
    return sum / 101.0;
}

// How many fish of a kind the ship holds, in the usual order.
int Count(const CShip& ship, int kind)
{
    const short counts[FishKinds] = {ship.fishSmall, ship.fishLarge, ship.fishHuge, ship.fishOther};
    return kind >= 0 && kind < FishKinds ? counts[kind] : 0;
}

int HoldValue(const CShip& ship, const SPrices& prices)
{
    return ship.fishSmall * prices.kind[0] + ship.fishLarge * prices.kind[1] + ship.fishHuge * prices.kind[2] +
           ship.fishOther * prices.kind[3];
}

// The price of what the captain buys next, or -1 when it wants nothing: bigger ships up to the hunting size, then
// harpoons.
int NextPurchasePrice(const CShip& ship)
{
    if (ship.size < HuntingSize)
        return OfferPrice(BuySize, ship);
    if (ship.harpoons < CaptainHarpoons)
        return OfferPrice(BuyHarpoon, ship);
    return -1;
}

bool HoldNearlyFull(const CShip& ship)
{
    const int room = ship.cargoMax - ship.cargo;
    return room * 100 < ship.catchMax * SellWhenRoomBelowPercent;
}

bool OtherShipOrWhaleOn(const SWorld& w, const CShip& ship, int x, int y)
{
    return OtherShipOn(w, &ship, x, y) || WhaleOn(w, x, y);
}

// The port to head for: the nearest, a port with another ship in it counting as further away, since that ship
// may still be there when this one arrives.
const CPort* PortToHeadFor(const SWorld& w, const CShip& ship)
{
    const CPort* best = nullptr;
    int bestCost = INT_MAX;
    for (const CPort* port : w.GPort) {
        if (!port)
            continue;
        int cost = GridDistance(ship.x, ship.y, port->x, port->y);
        if (OtherShipOn(w, &ship, port->x, port->y))
            cost += ship.apMax + 2;
        if (cost < bestCost) {
            best = port;
            bestCost = cost;
        }
    }
    return best;
}

int NearestPortDistance(const SWorld& w, int x, int y)
{
    int best = INT_MAX / 4;
    for (const CPort* port : w.GPort)
        if (port && GridDistance(x, y, port->x, port->y) < best)
            best = GridDistance(x, y, port->x, port->y);
    return best;
}

// The tile in reach that brings the ship nearest to the goal, spending as few points as that takes; false when no
// tile in reach is nearer than where the ship lies. A ship in a port takes the best tile in reach even when it is
// no nearer: a port holds one ship, and one that stays when it has done its trade keeps the others out.
bool StepToward(const SWorld& w, const CShip& ship, int goalX, int goalY, int& outX, int& outY)
{
    int best = PortHere(w, ship) ? INT_MAX : GridDistance(ship.x, ship.y, goalX, goalY);
    int bestCost = 0;
    bool found = false;
    for (int x = 0; x < CMap::Size; ++x)
        for (int y = 0; y < CMap::Size; ++y) {
            if (!CanSail(w, ship, x, y))
                continue;
            const int left = GridDistance(x, y, goalX, goalY);
            const int cost = GridDistance(ship.x, ship.y, x, y);
            if (left < best || (found && left == best && cost < bestCost)) {
                best = left;
                bestCost = cost;
                outX = x;
                outY = y;
                found = true;
            }
        }
    return found;
}

// How many turns after this one pass before the ship can fish on a tile `dist` away: it sails with what is left
// of this turn's points, then with full turns, and fishes with at least one point left.
int TurnsUntilFishing(const CShip& ship, int dist)
{
    if (dist == 0)
        return ship.ap > 0 ? 0 : 1;
    if (dist <= ship.ap - 1)
        return 0;
    if (ship.apMax <= 1)
        return INT_MAX / 4;
    const int left = dist - ship.ap;
    const int perTurn = ship.apMax - 1;   // what a later turn can sail and still fish
    return 1 + (left > perTurn ? CeilDiv(left - perTurn, ship.apMax) : 0);
}

// The water tile where fishing pays best for this ship: the catch's worth over the turns of one trip, that is
// reaching the tile, filling the hold there, and bringing the catch to the nearest port.
bool BestFishingTile(const SWorld& w, const CShip& ship, int& outX, int& outY)
{
    const SPrices prices = BestPrices(w);
    const int room = ship.cargoMax - ship.cargo;
    const int fishingTurns = CeilDiv(room > 0 ? room : 1, ship.catchMax);
    double best = -1.0;
    int bestDist = INT_MAX;
    for (int x = 0; x < CMap::Size; ++x)
        for (int y = 0; y < CMap::Size; ++y) {
            if (!IsWater(w, x, y) || OtherShipOrWhaleOn(w, ship, x, y))
                continue;
            const int dist = GridDistance(ship.x, ship.y, x, y);
            const int turns = TurnsUntilFishing(ship, dist) + fishingTurns +
                              CeilDiv(NearestPortDistance(w, x, y), ship.apMax);
            const double score = FishValue(*w.Map->At(x, y), prices) / turns;
            if (score > best + 1e-9 || (score > best - 1e-9 && dist < bestDist)) {
                best = score;
                bestDist = dist;
                outX = x;
                outY = y;
            }
        }
    return best >= 0.0;
}

bool CanFishHere(const SWorld& w, const CShip& ship)
{
    return ship.ap > 0 && IsWater(w, ship.x, ship.y) && ship.cargo < ship.cargoMax;
}

SCaptainStep Sail(int x, int y)
{
    SCaptainStep s;
    s.action = StepSail;
    s.x = x;
    s.y = y;
    return s;
}

SCaptainStep Simple(ECaptainAction action)
{
    SCaptainStep s;
    s.action = action;
    return s;
}

// Fish where the ship lies when it can, otherwise end the turn.
SCaptainStep FishOrEnd(const SWorld& w, const CShip& ship)
{
    return CanFishHere(w, ship) ? Simple(StepFish) : Simple(StepEndTurn);
}

} // namespace

bool IsCaptainName(const std::string& name)
{
    std::string trimmed = name;
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
        trimmed.pop_back();
    if (trimmed.size() < 4)
        return false;
    std::string tail = trimmed.substr(trimmed.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return tail == "(AI)";
}

std::string PickCaptainName(const SWorld& w)
{
    for (const char* base : CaptainNames) {
        const std::string name = std::string(base) + CaptainSuffix;
        if (ShipOfName(w, name) < 0)
            return name;
    }
    // More captains than names never sail at once; numbered names keep every one unique anyway.
    for (int n = 2;; ++n) {
        const std::string name = std::string(CaptainNames[0]) + " " + std::to_string(n) + CaptainSuffix;
        if (ShipOfName(w, name) < 0)
            return name;
    }
}

SCaptainStep NextCaptainStep(const SWorld& w, const CShip& ship)
{
    // In a port: sell the whole catch, then buy what the plan wants next.
    if (PortHere(w, ship)) {
        for (int k = 0; k < FishKinds; ++k)
            if (Count(ship, k) > 0) {
                SCaptainStep s = Simple(StepSell);
                s.kind = k;
                return s;
            }
        const int price = NextPurchasePrice(ship);
        if (price >= 0 && ship.gold >= price) {
            SCaptainStep s = Simple(StepBuy);
            s.offer = ship.size < HuntingSize ? BuySize : BuyHarpoon;
            return s;
        }
    }

    if (CanAttack(w, ship))
        return Simple(StepAttack);
    if (ship.ap <= 0)
        return Simple(StepEndTurn);

    int x = 0, y = 0;
    // A hunter closes in on the whale, and fishes with what is left of its points.
    if (CanHunt(ship) && w.Whale) {
        if (StepToward(w, ship, w.Whale->x, w.Whale->y, x, y))
            return Sail(x, y);
        return FishOrEnd(w, ship);
    }

    // A full hold, or a purchase that the catch would pay for: to port.
    const int price = NextPurchasePrice(ship);
    const bool purchaseInReach = price >= 0 && ship.gold + HoldValue(ship, BestPrices(w)) >= price &&
                                 ship.cargo > 0;
    const bool canPayNow = price >= 0 && ship.gold >= price;
    if (HoldNearlyFull(ship) || purchaseInReach || canPayNow) {
        if (const CPort* port = PortToHeadFor(w, ship))
            if (StepToward(w, ship, port->x, port->y, x, y))
                return Sail(x, y);
        return FishOrEnd(w, ship);
    }

    // Otherwise fish where it pays best.
    if (BestFishingTile(w, ship, x, y)) {
        if (x == ship.x && y == ship.y)
            return FishOrEnd(w, ship);
        int sx = 0, sy = 0;
        if (StepToward(w, ship, x, y, sx, sy))
            return Sail(sx, sy);
    }
    return FishOrEnd(w, ship);
}

bool CaptainStepAllowed(const SWorld& w, const CShip& ship, const SCaptainStep& step)
{
    if (w.ActiveShip() != &ship)
        return false;
    switch (step.action) {
    case StepSail:
        return CanSail(w, ship, step.x, step.y);
    case StepFish:
        // The Fish button shows while the ship has points left and lies on the open sea.
        return ship.ap > 0 && IsWater(w, ship.x, ship.y);
    case StepSell:
        return PortHere(w, ship) && step.kind >= 0 && step.kind < FishKinds;
    case StepBuy:
        return PortHere(w, ship) && (step.offer == BuySize || step.offer == BuyHarpoon) &&
               ship.gold >= OfferPrice(step.offer, ship);
    case StepAttack:
        return CanAttack(w, ship);
    case StepEndTurn:
        return true;
    }
    return false;
}

SStepOutcome ApplyCaptainStep(SWorld& w, CShip& ship, const SCaptainStep& step)
{
    SStepOutcome out;
    if (!CaptainStepAllowed(w, ship, step))
        return out;
    switch (step.action) {
    case StepSail:
        ::Sail(ship, step.x, step.y);
        break;
    case StepFish:
        out.haul = CatchFish(w, ship);
        EndFishing(ship);
        break;
    case StepSell:
        SellFish(ship, *PortHere(w, ship), step.kind);
        break;
    case StepBuy:
        BuyOffer(ship, step.offer);
        break;
    case StepAttack:
        out.roll = RollAttack();
        out.captured = HarpoonWhale(ship, out.roll);
        break;
    case StepEndTurn:
        out.endTurn = true;
        return out;
    }
    out.done = true;
    return out;
}

std::string DescribeStep(const SCaptainStep& step)
{
    switch (step.action) {
    case StepSail: return "sail " + std::to_string(step.x) + "," + std::to_string(step.y);
    case StepFish: return "fish";
    case StepSell: return "sell " + std::to_string(step.kind);
    case StepBuy: return step.offer == BuySize ? "buy size" : "buy harpoon";
    case StepAttack: return "attack";
    case StepEndTurn: return "end turn";
    }
    return "?";
}
