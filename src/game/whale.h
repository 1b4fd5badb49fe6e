// The one whale. It wanders over the water at every change of turn; capturing it wins the game.
#pragma once

#include <vector>

class CMap;
class CShip;

class CWhale {
public:
    // Headings: 0 up, 1 right, 2 down, 3 left.
    CWhale(int x, int y, int direction, int speed);
    virtual ~CWhale();

    // One turn's wandering: `speed` steps, each one tile in the current heading when that tile is water with
    // no ship on it, each followed by a new random heading.
    void Move(const CMap* map, const std::vector<CShip*>& ships);

    int x, y, direction, speed;
};
