// The one whale. It wanders over the water at every change of turn; capturing it wins the game.
// It is drawn as a plain dark red square on its tile.
#pragma once

class CWhale {
public:
    // Headings: 0 up, 1 right, 2 down, 3 left.
    CWhale(int x, int y, int direction, int speed);
    virtual ~CWhale();

    // One turn's wandering: `speed` steps, each one tile in the current heading when that tile is water with
    // no ship on it, each followed by a new random heading.
    void Move();
    // A 65 by 65 square in dark red over the whale's tile (one pixel more than a tile to the right and below).
    void Draw();

    int x, y, direction, speed;
};
