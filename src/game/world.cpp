#include "game/world.h"

#include <cstdlib>

#include "game/buy.h"
#include "game/port.h"
#include "game/map.h"
#include "game/game_state.h"
#include "game/ship.h"
#include "game/whale.h"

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

const unsigned TestSeed = 12345;

int IconWidth(int slot)
{
    return BBuyIcons[slot] ? BBuyIcons[slot]->w : 0;
}

int IconHeight(int slot)
{
    return BBuyIcons[slot] ? BBuyIcons[slot]->h : 0;
}

void CreateOffers()
{
    // Icons centred on the map view, a little above the middle of the screen.
    const int m = (ScreenW() - 173) / 2;
    const int top = ScreenH() / 2 - 80;
    Buy.push_back(new CBuy(BuySize, m - 140, top, IconWidth(0), IconHeight(0)));
    Buy.push_back(new CBuy(BuyHarpoon, m - 50, top, IconWidth(1), IconHeight(1)));
}

} // namespace

void BuildSeaMap()
{
    Map = new CMap(Land);
    Map->FloodRect(1, 1, 13, 13, ShallowWater);
    Map->FloodRect(4, 4, 7, 7, DeepWater);
    Map->InitFish();
}

void BuildWorldRest()
{
    GPorts = 4;
    CreateOffers();
    for (int i = 0; i < GPorts; ++i) {
        const SPortPlace& place = PortTable[i];
        GPort.push_back(new CPort(place.name, place.x, place.y));
        Map->SetTile(place.x, place.y, Port);
    }
    // Separate statements: the column, the row and the heading are drawn in this order.
    const int x = rand() % 13 + 1;
    const int y = rand() % 13 + 1;
    const int direction = rand() % 4;
    Whale = new CWhale(x, y, direction, 5);
}

void ReleaseWorld()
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
    stSelected = nullptr;
    delete Map;
    Map = nullptr;
    delete Whale;
    Whale = nullptr;
}

void ResetWorldForTests()
{
    ReleaseWorld();
    srand(TestSeed);
    BuildSeaMap();
    BuildWorldRest();
    GTurn = 0;
    GTurnNR = 1;
    PlayerID = 0;
    ofX = 0;
    ofY = 0;
    LB_Down = false;
    LB_Hold = false;
    stSelected = nullptr;
    NetStatus.clear();
}
