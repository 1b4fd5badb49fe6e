#include "game/whale.h"

#include <cstdlib>

#include "game/map.h"
#include "game/game_state.h"
#include "game/ship.h"

namespace {

const int StepX[4] = {0, 1, 0, -1};
const int StepY[4] = {-1, 0, 1, 0};

bool ShipOn(int x, int y)
{
    for (const CShip* ship : GShip)
        if (ship && ship->x == x && ship->y == y)
            return true;
    return false;
}

bool IsWater(int x, int y)
{
    const STile* tile = Map ? Map->At(x, y) : nullptr;
    return tile && (tile->type == ShallowWater || tile->type == DeepWater);
}

} // namespace

CWhale::CWhale(int x, int y, int direction, int speed) : x(x), y(y), direction(direction), speed(speed)
{
}

CWhale::~CWhale()
{
    x = y = direction = speed = 0;
}

void CWhale::Move()
{
    for (int step = 0; step < speed; ++step) {
        // A heading from elsewhere (a damaged value) is treated as no step rather than read out of range.
        if (direction >= 0 && direction < 4) {
            const int nx = x + StepX[direction];
            const int ny = y + StepY[direction];
            if (!ShipOn(nx, ny) && IsWater(nx, ny)) {
                x = nx;
                y = ny;
            }
        }
        direction = rand() % 4;
    }
}

void CWhale::Draw()
{
    const int sx = x * CMap::TileSize - ofX;
    const int sy = y * CMap::TileSize - ofY;
    rectfill(buffer, sx, sy, sx + CMap::TileSize, sy + CMap::TileSize, makecol(200, 0, 0));
}
