/*
 * Keeps player names in one form and maps them to ships. Names are trimmed of surrounding spaces,
 * checked for length and printable ASCII, and matched without regard to case. AddPlayer appends a
 * new ship, and ShipOfName returns the first ship whose name matches.
 */
#include "game/roster.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "game/ship.h"
#include "game/world.h"

std::string TrimmedName(const std::string& name)
{
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    // Example: two spaces, Ann, two spaces gives first 2 and last 4, so substr(2, 3) is Ann.
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

bool ValidName(const std::string& name)
{
    // A name with spaces around it fails, so callers trim first.
    if (name.empty() || name.size() > static_cast<size_t>(MaxNameLength) || name != TrimmedName(name))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= 32 && c <= 126; });
}

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void AddPlayer(SWorld& w, int index, std::string name)
{
    w.GShip.push_back(new CShip(index, std::move(name)));
}

int ShipOfName(const SWorld& w, const std::string& name)
{
    // Returns the ship's id field. It equals the position in GShip only while AddPlayer is called
    // with indexes in append order.
    for (const CShip* s : w.GShip)
        if (SameName(s->name, name))
            return s->id;
    return -1;
}
