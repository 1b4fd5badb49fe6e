/*
 * Moves the whale over the sea map one turn at a time. Move takes `speed` steps; each step tries
 * one tile along the current heading and then draws a new heading from rand(). The map, the ships'
 * places and rand()'s shared sequence therefore decide where the whale ends up. The whale draws
 * one number per step, so with a speed of 5 each Move uses five draws.
 */
#include "game/whale.h"

#include <cstdlib>

#include "game/map.h"
#include "game/ship.h"

namespace {

// These are indexed by heading. Heading 1 gives (+1, 0), one column right; heading 0 subtracts one
// from y, so rows grow downward.
const int StepX[4] = {0, 1, 0, -1};
const int StepY[4] = {-1, 0, 1, 0};

// Null entries in the roster are skipped rather than read.
bool ShipOn(const std::vector<CShip*>& ships, int x, int y)
{
    for (const CShip* ship : ships)
        if (ship && ship->x == x && ship->y == y)
            return true;
    return false;
}

bool IsWater(const CMap* map, int x, int y)
{
    const STile* tile = map ? map->At(x, y) : nullptr;
    // A null map, or a null tile from At, counts as no water, so the whale stays where it is.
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

void CWhale::Move(const CMap* map, const std::vector<CShip*>& ships)
{
    for (int step = 0; step < speed; ++step) {
        // A heading from elsewhere (a damaged value) is treated as no step rather than read out of range.
        if (direction >= 0 && direction < 4) {
            const int nx = x + StepX[direction];
            const int ny = y + StepY[direction];
            if (!ShipOn(ships, nx, ny) && IsWater(map, nx, ny)) {
                x = nx;
                y = ny;
            }
        }
        // The heading is redrawn after every step, moved or not, so a blocked whale still turns.
        direction = rand() % 4;
    }
}
