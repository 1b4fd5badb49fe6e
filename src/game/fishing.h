// Fishing: the active ship's hauls on the tile where it lies, the catch report, and the end of its moves.
#pragma once

class CShip;
struct STile;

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

// The modal report of a catch over the sea; returns when its OK button or Enter closes it.
void FishingReport(const SCatch& haul);

// The Fish button's action on the active ship: the catch goes into the hold, the report shows it, and once the
// report is closed the ship has no action points left and its new state is sent.
void GoFishing();
