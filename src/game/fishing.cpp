/*
 * Turns a tile's fish bands and the runtime's random numbers into a catch for a ship. FishKindOf
 * maps a roll to a kind, DrawCatch runs the hauls and clamps them without changing anything, and
 * CatchFish adds the result to the hold. EndFishing then spends the ship's points.
 */
#include "game/fishing.h"

#include <cstdlib>

#include "game/map.h"
#include "game/ship.h"
#include "game/world.h"

namespace {

int& Counter(SCatch& haul, EFishKind kind)
{
    switch (kind) {
    case KindSmall: return haul.small;
    case KindLarge: return haul.large;
    case KindHuge: return haul.huge;
    default: return haul.other;
    }
}

} // namespace

EFishKind FishKindOf(const STile& tile, int roll)
{
    if (tile.type != ShallowWater && tile.type != DeepWater)
        return KindNone;
    const int smallLimit = tile.type == ShallowWater ? tile.shallowSmallLimit : tile.deepSmallLimit;
    // Bands are tested as small, other, large, huge; with limits 30, 50 and 80, a roll of 60 is
    // large, since it is not below 30 or 50.
    if (roll < smallLimit)
        return KindSmall;
    if (roll < tile.otherLimit)
        return KindOther;
    if (roll < tile.largeLimit)
        return KindLarge;
    if (roll <= 100)
        return KindHuge;
    return KindNone;
}

SCatch DrawCatch(const CShip& ship, const STile* tile)
{
    SCatch haul;
    // A ship of size 1 makes 4 hauls.
    const int hauls = 2 * ship.size + 2;
    const int room = ship.cargoMax - ship.cargo;

    // Only the first amount is shared out over the hauls; the amount is always drawn before the roll.
    int amount = (rand() % ship.catchMax) / hauls;
    int roll = rand() % 101;
    for (int i = 0; i < hauls; ++i) {
        const EFishKind kind = tile ? FishKindOf(*tile, roll) : KindNone;
        if (kind != KindNone) {
            int& counter = Counter(haul, kind);
            // With a capacity of 10 and 8 already caught, adding 5 gives 13, so 3 go back and the
            // total ends at 10.
            counter += amount;
            // What goes over the fishing capacity, and then over the free room, is thrown back from the kind
            // just caught.
            if (haul.Total() > ship.catchMax)
                counter -= haul.Total() - ship.catchMax;
            if (haul.Total() > room)
                counter -= haul.Total() - room;
        }
        // Later hauls draw a full amount, not a share.
        amount = rand() % ship.catchMax;
        roll = rand() % 101;
    }
    return haul;
}

SCatch CatchFish(const SWorld& w, CShip& ship)
{
    const SCatch haul = DrawCatch(ship, w.Map ? w.Map->At(ship.x, ship.y) : nullptr);
    ship.fishSmall = static_cast<short>(ship.fishSmall + haul.small);
    ship.fishLarge = static_cast<short>(ship.fishLarge + haul.large);
    ship.fishHuge = static_cast<short>(ship.fishHuge + haul.huge);
    ship.fishOther = static_cast<short>(ship.fishOther + haul.other);
    // The hold count is rebuilt from the four counts rather than added to.
    ship.cargo = ship.fishSmall + ship.fishLarge + ship.fishHuge + ship.fishOther;
    return haul;
}

void EndFishing(CShip& ship)
{
    ship.ap = 0;
}
