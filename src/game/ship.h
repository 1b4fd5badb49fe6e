// A player's ship, which is also that player's whole game state: position, size level, hull, action points,
// fishing capacity, the fish in the hold, gold and harpoons. Ships live in the world's GShip in player order; a
// ship's id is its index there. How a ship looks is the view's business (view/world_draw.h).
#pragma once

#include <string>

// Bounds no honest ship ever reaches: the shop sells nothing past them, and values past them come from a broken or
// hostile peer.
constexpr int MaxShipSize = 100;
constexpr int MaxHarpoons = 1000000;

class CShip {
public:
    // A new ship of size 1 with 25 gold on a random tile of columns and rows 1 to 13 (column drawn first).
    CShip(int id, std::string name);
    virtual ~CShip();

    // What a purchase (an EBuyType) does to the ship once the shop has taken the price and, for a bigger ship,
    // raised the size: a bigger ship gets the hull, action points, hold and catch of its new size; a harpoon is
    // one more harpoon. The caller tells the other machines.
    void Upgrade(int type);

    std::string name;
    int id, x, y;
    short size, hull, hullMax, ap, apMax, catchMax, fishSmall, fishLarge, fishHuge, fishOther;
    int cargo, cargoMax, gold, harpoons;
};
