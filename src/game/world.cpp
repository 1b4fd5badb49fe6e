#include "game/world.h"

#include <cstdlib>

#include "game/buy.h"
#include "game/map.h"
#include "game/port.h"
#include "game/ship.h"
#include "game/whale.h"
#include "platform/gfx.h"

namespace {

struct SPortPlace {
    const char* name;
    int x, y;
};

// One port in the middle of each side of the land ring, in creation order.
const SPortPlace PortTable[] = {
    {"Port Royale", 7, 0},
    {"Port Fargo", 7, 14},
    {"Port Aviles", 0, 7},
    {"Port Huelva", 14, 7},
};

void CreateOffers(SWorld& w, SIconSize sizeIcon, SIconSize harpoonIcon)
{
    // Icons centred on the map view, a little above the middle of the screen.
    const int m = (ScreenW() - 173) / 2;
    const int top = ScreenH() / 2 - 80;
    w.Buy.push_back(new CBuy(BuySize, m - 140, top, sizeIcon.w, sizeIcon.h));
    w.Buy.push_back(new CBuy(BuyHarpoon, m - 50, top, harpoonIcon.w, harpoonIcon.h));
}

} // namespace

SWorld::~SWorld()
{
    Release();
}

CShip* SWorld::ActiveShip() const
{
    if (GTurn < 0 || GTurn >= static_cast<int>(GShip.size()))
        return nullptr;
    return GShip[GTurn];
}

void SWorld::Release()
{
    for (CShip* ship : GShip)
        delete ship;
    GShip.clear();
    for (CPort* port : GPort)
        delete port;
    GPort.clear();
    for (CBuy* offer : Buy)
        delete offer;
    Buy.clear();
    delete Map;
    Map = nullptr;
    delete Whale;
    Whale = nullptr;
}

void BuildSeaMap(SWorld& w)
{
    w.Map = new CMap(Land);
    w.Map->FloodRect(1, 1, 13, 13, ShallowWater);
    w.Map->FloodRect(4, 4, 7, 7, DeepWater);
    w.Map->InitFish();
}

void BuildWorldRest(SWorld& w, SIconSize sizeIcon, SIconSize harpoonIcon)
{
    w.GPorts = 4;
    CreateOffers(w, sizeIcon, harpoonIcon);
    for (int i = 0; i < w.GPorts; ++i) {
        const SPortPlace& place = PortTable[i];
        w.GPort.push_back(new CPort(place.name, place.x, place.y));
        w.Map->SetTile(place.x, place.y, Port);
    }
    // Separate statements: the column, the row and the heading are drawn in this order.
    const int x = rand() % 13 + 1;
    const int y = rand() % 13 + 1;
    const int direction = rand() % 4;
    w.Whale = new CWhale(x, y, direction, 5);
}

void BuildWorld(SWorld& w, unsigned seed, SIconSize sizeIcon, SIconSize harpoonIcon)
{
    w.Release();
    srand(seed);
    BuildSeaMap(w);
    BuildWorldRest(w, sizeIcon, harpoonIcon);
    w.GTurn = 0;
    w.GTurnNR = 1;
}
