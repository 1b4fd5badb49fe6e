// Fishing: a ship's hauls on the tile where it lies, and the catch going into its hold. The report of a catch and
// the Fish button are on screens/fishing_report.h.
#pragma once

class CShip;
struct STile;
struct SWorld;

// Fish kinds in the usual order; KindNone where a tile holds no fish.
enum EFishKind { KindSmall, KindLarge, KindHuge, KindOther, KindNone };

// The kind that a haul's roll of 0 to 100 brings on this tile: the first band that holds the roll wins. Small
// and other fish depend on the depth; large and huge are the same on both kinds of water; land and ports give
// nothing.
EFishKind FishKindOf(const STile& tile, int roll);

// One fishing action's catch, by kind in the usual order.
struct SCatch {
    int small = 0, large = 0, huge = 0, other = 0;
    int Total() const { return small + large + huge + other; }
};

// Runs the ship's hauls on the tile with the runtime's random numbers and returns what they bring, within the
// ship's fishing capacity and the free room of its hold. Changes nothing.
SCatch DrawCatch(const CShip& ship, const STile* tile);

// A fishing action of `ship` on the tile where it lies: the catch is drawn and goes into the hold, whose count
// follows. Returns the catch. The action points are spent once the player has seen the catch (EndFishing).
SCatch CatchFish(const SWorld& w, CShip& ship);

// Fishing ends the ship's moves for the turn.
void EndFishing(CShip& ship);
