#include <cstdlib>

#include "map/map.h"
#include "platform/blend.h"
#include "shell/game_state.h"
#include "units/ship.h"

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
