#include <cstdlib>

#include "game/map.h"
#include "platform/blend.h"
#include "game/game_state.h"
#include "game/ship.h"
#include "game/whale.h"

namespace {

// Size level and harpoons a ship needs before it may attack the whale.
const int HuntingSize = 5;

// The sea shows below the top bar (rows 0 to 32) and left of the side panel (the rightmost 173 columns).
bool PointerOverSea()
{
    return mouse_y > 32 && mouse_x < ScreenW() - 173;
}

bool OtherShipOn(const CShip* self, int x, int y)
{
    for (const CShip* ship : GShip)
        if (ship && ship != self && ship->x == x && ship->y == y)
            return true;
    return false;
}

} // namespace

void CShip::Think()
{
    // Only the machine of the player to move takes orders, and only for a press nobody has used yet.
    if (id != PlayerID || !stSelected)
        return;
    const STile& target = *stSelected;
    if (target.x == x && target.y == y)
        return;
    if (target.type <= 0)
        return;
    if (!LB_Down || LB_Hold)
        return;
    const int d = std::abs(target.x - x) + std::abs(target.y - y);
    if (d > ap)
        return;
    if (OtherShipOn(this, target.x, target.y))
        return;
    // Orders come from the visible sea only. Over the top bar or the panel the hover keeps the tile last
    // hovered, and a press there meant something else; it must not send the ship to that tile.
    if (!PointerOverSea())
        return;

    const bool whaleThere = Whale && Whale->x == target.x && Whale->y == target.y;
    if (!whaleThere) {
        // Only a move uses up the press. Any other outcome leaves it open, so dragging the pointer with the
        // button held from an unreachable tile onto a reachable one still moves the ship.
        LB_Hold = true;
        x = target.x;
        y = target.y;
        ap = static_cast<short>(ap - d);
        UpdateShip();
        return;
    }

    // The ship never enters the whale's tile; it attacks from where it lies, if it is big enough and armed.
    if (size >= HuntingSize && harpoons >= 1) {
        AttackWhale();
        UpdateShip();
    }
}

void CShip::DrawMoveArea()
{
    if (id != GTurn || !Map)
        return;
    // The player to move sees a green reach; everybody else sees the same area in orange.
    const int colour = id == PlayerID ? makecol(0, 255, 0) : makecol(255, 150, 0);
    for (int ty = 0; ty < CMap::Size; ++ty) {
        for (int tx = 0; tx < CMap::Size; ++tx) {
            const int d = std::abs(tx - x) + std::abs(ty - y);
            if (d < 1 || d > ap || Map->tiles[tx][ty].type <= 0)
                continue;
            const int sx = tx * CMap::TileSize - ofX;
            const int sy = ty * CMap::TileSize - ofY;
            BlendRectTrans(buffer, sx, sy, sx + CMap::TileSize - 1, sy + CMap::TileSize - 1, colour, 100);
        }
    }
}
