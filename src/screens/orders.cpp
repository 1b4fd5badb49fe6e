#include "screens/orders.h"

#include "game/map.h"
#include "game/orders.h"
#include "game/ship.h"
#include "net/session.h"
#include "platform/gfx.h"
#include "platform/scale.h"
#include "screens/whale_hunt.h"
#include "view/input.h"
#include "view/side_panel.h"
#include "view/sounds.h"

namespace {

// The sea shows below the top bar (rows 0 to 32) and left of the side panel (the rightmost 173 columns).
bool PointerOverSea()
{
    return PointerY() > 32 && PointerX() < ScreenW() - 173;
}

} // namespace

void ShipThink(CShip& ship)
{
    // Only the machine of the player to move takes orders, and only for a press nobody has used yet; a machine
    // joining the game again after a lost connection takes none until it is back.
    if (ship.id != GNet.PlayerID || !stSelected || !MayGiveOrders())
        return;
    const STile& target = *stSelected;
    if (target.x == ship.x && target.y == ship.y)
        return;
    if (target.type <= 0)
        return;
    if (!LB_Down || LB_Hold)
        return;
    // A ship unfit to hunt is told what it takes, wherever the whale lies; the press stays open like any other
    // order that did nothing.
    if (PointerOverSea() && WhaleOn(GWorld, target.x, target.y) && !CanHunt(ship)) {
        ShowHint(WhaleHuntText);
        return;
    }
    if (GridDistance(target.x, target.y, ship.x, ship.y) > ship.ap)
        return;
    if (OtherShipOn(GWorld, &ship, target.x, target.y))
        return;
    // Orders come from the visible sea only. Over the top bar or the panel the hover keeps the tile last
    // hovered, and a press there meant something else; it must not send the ship to that tile.
    if (!PointerOverSea())
        return;

    if (!WhaleOn(GWorld, target.x, target.y)) {
        // Only a move uses up the press. Any other outcome leaves it open, so dragging the pointer with the
        // button held from an unreachable tile onto a reachable one still moves the ship.
        LB_Hold = true;
        Sail(ship, target.x, target.y);
        PlayHeard(HeardMove, true);
        UpdateShip(ship);
        return;
    }

    // The ship never enters the whale's tile; it attacks from where it lies, if it is big enough and armed.
    if (CanHunt(ship)) {
        AttackWhale(ship);
        UpdateShip(ship);
    }
}
