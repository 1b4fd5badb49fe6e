#include "ui/action_buttons.h"

#include "economy/fishing.h"
#include "economy/port_screen.h"
#include "map/map.h"
#include "net/turns.h"
#include "shell/game_state.h"
#include "ui/widgets.h"
#include "units/ship.h"

namespace {

// The active ship, when it is this machine's to command.
CShip* OwnActiveShip()
{
    CShip* ship = ActiveShip();
    return ship && ship->id == PlayerID ? ship : nullptr;
}

} // namespace

void DrawButtons()
{
    const CShip* first = ActiveShip();
    if (!first)
        return;
    const int x = first->x;
    const int y = first->y;
    const STile* tile = Map ? Map->At(x, y) : nullptr;
    const bool onPort = tile && tile->type == Port;

    if (OwnActiveShip() && BEndTurn->Draw())
        TurnSummary();

    // The end of the turn may have passed it on: the other buttons are judged against the ship to move now.
    if (OwnActiveShip() && onPort && BPort->Draw())
        EnterPort(x, y);

    CShip* ship = OwnActiveShip();
    if (ship && ship->ap > 0 && !onPort && BFish->Draw())
        GoFishing();
}
