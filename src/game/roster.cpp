#include "game/roster.h"

#include <utility>

#include "game/ship.h"
#include "game/world.h"

void AddPlayer(SWorld& w, int index, std::string name)
{
    w.GShip.push_back(new CShip(index, std::move(name)));
}

int ShipOfName(const SWorld& w, const std::string& name)
{
    for (const CShip* s : w.GShip)
        if (s->name == name)
            return s->id;
    return -1;
}
