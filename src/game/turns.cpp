#include "game/turns.h"

#include <limits>

#include "game/ship.h"
#include "game/whale.h"
#include "game/world.h"

void AdvanceTurn(SWorld& w)
{
    // The count stops at its largest value rather than overflow, whatever number a peer sent before.
    if (w.GTurnNR < std::numeric_limits<int>::max())
        w.GTurnNR += 1;
    w.GTurn = static_cast<short>(w.GTurn + 1);
    if (w.GTurn > static_cast<int>(w.GShip.size()) - 1)
        w.GTurn = 0;

    if (CShip* next = w.ActiveShip())
        next->ap = next->apMax;
}

void EndTurn(SWorld& w)
{
    if (w.Whale)
        w.Whale->Move(w.Map, w.GShip);
    AdvanceTurn(w);
}
