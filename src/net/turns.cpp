#include "net/turns.h"

#include <limits>

#include "net/protocol.h"
#include "game/game_state.h"
#include "game/ship.h"
#include "game/whale.h"

void TurnSummary()
{
    // The whale moves on the machine that ends the turn, with its random numbers; the others take the result.
    if (Whale)
        Whale->Move();

    // The ending ship goes out with the action points it has left; its next turn refills them anyway.
    if (CShip* ending = ActiveShip())
        ending->UpdateShip();

    // The count stops at its largest value rather than overflow, whatever number a peer sent before.
    if (GTurnNR < std::numeric_limits<int>::max())
        GTurnNR += 1;
    GTurn = static_cast<short>(GTurn + 1);
    if (GTurn > static_cast<int>(GShip.size()) - 1)
        GTurn = 0;

    if (CShip* next = ActiveShip())
        next->ap = next->apMax;

    SendTurnState();

    // A player who has left cannot end a turn; the host ends it for them.
    if (isServer)
        EndDepartedTurns();
}
