#include "screens/action_buttons.h"

#include "game/map.h"
#include "game/ship.h"
#include "net/session.h"
#include "screens/fishing_report.h"
#include "screens/port_screen.h"
#include "screens/widgets.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

// The active ship, when it is this machine's to command (not while it joins the game again).
CShip* OwnActiveShip()
{
    CShip* ship = GWorld.ActiveShip();
    return ship && ship->id == GNet.PlayerID && MayGiveOrders() ? ship : nullptr;
}

} // namespace

void DrawButtons()
{
    // F, P and E stand for the buttons. All three are looked at every frame, so that one held down while its
    // button was hidden does nothing when the button appears.
    const bool endKey = KeyStroke(KEY_E);
    const bool portKey = KeyStroke(KEY_P);
    const bool fishKey = KeyStroke(KEY_F);

    const CShip* first = GWorld.ActiveShip();
    if (!first)
        return;
    const int x = first->x;
    const int y = first->y;
    const STile* tile = GWorld.Map ? GWorld.Map->At(x, y) : nullptr;
    const bool onPort = tile && tile->type == Port;

    if (OwnActiveShip() && (BEndTurn->Draw() || endKey))
        TurnSummary();

    // The end of the turn may have passed it on: the other buttons are judged against the ship to move now.
    if (OwnActiveShip() && onPort && (BPort->Draw() || portKey))
        EnterPort(x, y);

    CShip* ship = OwnActiveShip();
    if (ship && ship->ap > 0 && !onPort && (BFish->Draw() || fishKey))
        GoFishing();
}
