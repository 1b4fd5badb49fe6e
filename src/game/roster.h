// Who plays which ship: a ship belongs to its player's name for the whole game, and indexes never shift.
#pragma once

#include <string>

struct SWorld;

// The most ships a game holds: the host's and four more.
constexpr int MaxShips = 5;

// Creates the ship of player `index` under this name and appends it to the world's GShip.
void AddPlayer(SWorld& w, int index, std::string name);

// The index of the ship that belongs to this name, or -1.
int ShipOfName(const SWorld& w, const std::string& name);
