/*
 * Judges a client's reported ship change by trying each kind of action in turn. LegalShipStep
 * first rejects any ship whose values do not follow from its size, then accepts an unchanged ship.
 * Otherwise it asks Moved, Fished, Sold, Bought and Attacked whether one of them explains the
 * difference. Each helper pins the field groups its action may not touch with SamePlace, SameFish,
 * SameSize and SameTrade, then rebuilds or bounds the rest. To do so it reuses the game's own
 * GridDistance, SellFish, BuyOffer and CanAttack. LegalTurnPass and LegalCapture check a turn's
 * end and a capture against the host's world.
 */
#include "game/referee.h"

#include <limits>

#include "game/buy.h"
#include "game/map.h"
#include "game/orders.h"
#include "game/port.h"
#include "game/ship.h"
#include "game/shop.h"
#include "game/whale.h"
#include "game/world.h"

namespace {

bool TileIs(const SWorld& w, int x, int y, short a, short b = -1)
{
    const STile* tile = w.Map ? w.Map->At(x, y) : nullptr;
    // With b left at -1 only a matches, since ETileType has no negative kind.
    return tile && (tile->type == a || tile->type == b);
}

bool SamePlace(const CShip& a, const CShip& b)
{
    return a.x == b.x && a.y == b.y;
}

bool SameFish(const CShip& a, const CShip& b)
{
    return a.fishSmall == b.fishSmall && a.fishLarge == b.fishLarge && a.fishHuge == b.fishHuge &&
           a.fishOther == b.fishOther && a.cargo == b.cargo;
}

bool SameSize(const CShip& a, const CShip& b)
{
    return a.size == b.size && a.hull == b.hull && a.hullMax == b.hullMax && a.apMax == b.apMax &&
           a.catchMax == b.catchMax && a.cargoMax == b.cargoMax;
}

bool SameTrade(const CShip& a, const CShip& b)
{
    return a.gold == b.gold && a.harpoons == b.harpoons;
}

// A ship of size 1 has the hull it was built with; every bigger one, the hull its purchase gave it.
int HullOfSize(int size)
{
    // Example: size 1 gives 2 and size 3 gives 45. These match the constructor's 2 * size and
    // Upgrade's 15 * size for the size just reached.
    return size == 1 ? 2 : 15 * size;
}

bool Moved(const SWorld& w, const CShip& before, const CShip& after)
{
    if (!SameFish(before, after) || !SameSize(before, after) || !SameTrade(before, after))
        return false;
    const int d = GridDistance(before.x, before.y, after.x, after.y);
    // The move must end on water or a port, and the action points must drop by exactly the
    // distance. Compared with before, so the ship's own old tile does not count as occupied.
    const bool sea = TileIs(w, after.x, after.y, ShallowWater, DeepWater) || TileIs(w, after.x, after.y, Port);
    return d >= 1 && d <= before.ap && after.ap == before.ap - d && sea && !OtherShipOn(w, &before, after.x, after.y) &&
           !WhaleOn(w, after.x, after.y);
}

bool Fished(const SWorld& w, const CShip& before, const CShip& after)
{
    if (!SamePlace(before, after) || !SameSize(before, after) || !SameTrade(before, after))
        return false;
    // Fishing needs at least one action point and spends all of them. A catch of zero fish passes.
    if (before.ap < 1 || after.ap != 0 || !TileIs(w, after.x, after.y, ShallowWater, DeepWater))
        return false;
    const int gained[4] = {after.fishSmall - before.fishSmall, after.fishLarge - before.fishLarge,
                           after.fishHuge - before.fishHuge, after.fishOther - before.fishOther};
    int total = 0;
    for (int g : gained) {
        if (g < 0)
            return false;
        total += g;
    }
    // Cargo is not compared with the gains here. ShipSane, run first in LegalShipStep, already
    // ties cargo to the fish sum.
    return total <= before.catchMax && after.cargo <= after.cargoMax;
}

bool Sold(const SWorld& w, const CShip& before, const CShip& after)
{
    const CPort* port = PortAt(w, after.x, after.y);
    if (!port || !SamePlace(before, after) || !SameSize(before, after) || after.ap != before.ap ||
        after.harpoons != before.harpoons)
        return false;
    CShip expected = before;
    // Rebuilds the sale on a copy: the first kind whose count changed is sold whole with SellFish,
    // and everything else must then match. Example: 3 large fish at price 10 with 25 gold must
    // become 0 large and 55 gold. A change in two kinds leaves the second unexplained and fails.
    for (int kind = 0; kind < FishKinds; ++kind) {
        if (FishCount(expected, kind) == FishCount(after, kind))
            continue;
        SellFish(expected, *port, kind);
        break;
    }
    return SameFish(expected, after) && expected.gold == after.gold;
}

bool Bought(const SWorld& w, const CShip& before, const CShip& after)
{
    if (!PortAt(w, after.x, after.y) || !SamePlace(before, after) || !SameFish(before, after))
        return false;
    // Each offer is tried on a fresh copy, and a purchase BuyOffer refuses (too little gold, or a
    // cap reached) is skipped.
    for (EBuyType type : {BuySize, BuyHarpoon}) {
        CShip expected = before;
        if (!BuyOffer(expected, type))
            continue;
        // A bigger ship refills its action points through Upgrade, so the reported ap must be the
        // new maximum. A harpoon leaves ap unchanged.
        if (SameSize(expected, after) && SameTrade(expected, after) && expected.ap == after.ap)
            return true;
    }
    return false;
}

bool Attacked(const SWorld& w, const CShip& before, const CShip& after)
{
    return SamePlace(before, after) && SameFish(before, after) && SameSize(before, after) &&
           after.gold == before.gold && after.harpoons == before.harpoons - 1 && after.ap == 0 &&
           CanAttack(w, before);
}

} // namespace

bool ShipSane(const CShip& s)
{
    if (s.size < 1 || s.size > MaxShipSize)
        return false;
    const int fish = s.fishSmall + s.fishLarge + s.fishHuge + s.fishOther;
    // Example: size 2 needs hullMax 30, apMax 3, catchMax 10 and cargoMax 20, with hull and ap
    // anywhere from 0 to their maxima.
    return s.hullMax == HullOfSize(s.size) && s.hull >= 0 && s.hull <= s.hullMax && s.apMax == s.size + 1 &&
           s.ap >= 0 && s.ap <= s.apMax && s.catchMax == 5 * s.size && s.cargoMax == 10 * s.size &&
           s.fishSmall >= 0 && s.fishLarge >= 0 && s.fishHuge >= 0 && s.fishOther >= 0 && s.cargo == fish &&
           s.cargo <= s.cargoMax && s.gold >= 0 && s.harpoons >= 0 && s.harpoons <= MaxHarpoons;
}

bool LegalShipStep(const SWorld& w, const CShip& before, const CShip& after)
{
    if (!ShipSane(after))
        return false;
    if (SamePlace(before, after) && SameFish(before, after) && SameSize(before, after) &&
        SameTrade(before, after) && before.ap == after.ap)
        return true;
    return Moved(w, before, after) || Fished(w, before, after) || Sold(w, before, after) ||
           Bought(w, before, after) || Attacked(w, before, after);
}

bool LegalTurnPass(const SWorld& w, int turn, int turnNR, int whaleX, int whaleY, int whaleSpeed)
{
    const int ships = static_cast<int>(w.GShip.size());
    if (ships < 1 || !w.Whale)
        return false;
    // The expected number stops at the largest int, as AdvanceTurn's count does.
    const int nextNR = w.GTurnNR < std::numeric_limits<int>::max() ? w.GTurnNR + 1 : w.GTurnNR;
    // Example: with 3 ships, GTurn 2 and GTurnNR 9, only turn 0 and number 10 pass. A whale of
    // speed 2 at (4, 4) may end at (6, 4) or (3, 5) but not (7, 4).
    return turn == (w.GTurn + 1) % ships && turnNR == nextNR && whaleSpeed == w.Whale->speed &&
           GridDistance(w.Whale->x, w.Whale->y, whaleX, whaleY) <= w.Whale->speed;
}

bool LegalCapture(const SWorld& w, const CShip& ship)
{
    return CanAttack(w, ship);
}
