// A player's ship, which is also that player's whole game state: position, size level, hull, action points,
// fishing capacity, the fish in the hold, gold and harpoons. Ships live in GShip in player order; a ship's id
// is its index there.
#pragma once

#include <string>

#include "platform/gfx.h"

class CShip {
public:
    // Loads the sprite from `image` and places the ship on a random tile of columns and rows 1 to 13
    // (column drawn first). A sprite that cannot be loaded stays null; the ship is then drawn as a square.
    CShip(const char* image, int id, std::string name);
    virtual ~CShip();

    void Think();          // the active player's orders
    void DrawMoveArea();   // the reach overlay of the ship to move
    void AttackWhale();
    void Upgrade(int type);  // apply a purchase (an EBuyType), then send the ship
    void UpdateShip();     // send the whole ship to the other machines

    std::string name;
    int id, x, y;
    short size, hull, hullMax, ap, apMax, catchMax, fishSmall, fishLarge, fishHuge, fishOther;
    int cargo, cargoMax, gold, harpoons;
    BITMAP* sprite;
};
