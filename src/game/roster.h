// Who plays which ship: a ship belongs to its player's name for the whole game, and indexes never shift.
#pragma once

#include <string>

struct SWorld;

// The most ships a game holds: the host's and four more.
constexpr int MaxShips = 5;

// The longest name a player can have.
constexpr int MaxNameLength = 10;

// A name as the game keeps it: without the spaces around it.
std::string TrimmedName(const std::string& name);

// Whether a (trimmed) name can be a player's: 1 to MaxNameLength printable characters.
bool ValidName(const std::string& name);

// Whether two names are the same player's: names are compared without regard to case.
bool SameName(const std::string& a, const std::string& b);

// Creates the ship of player `index` under this name and appends it to the world's GShip.
void AddPlayer(SWorld& w, int index, std::string name);

// The index of the ship that belongs to this name (compared as SameName does), or -1.
int ShipOfName(const SWorld& w, const std::string& name);
