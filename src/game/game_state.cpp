#include "game/game_state.h"

// The three lists exist for the whole run of the process. They are defined in this order so that they are
// destroyed after main returns in the order Buy, GPort, GShip.
std::vector<CShip*> GShip;
std::vector<CPort*> GPort;
std::vector<CBuy*> Buy;

CMap* Map = nullptr;
CWhale* Whale = nullptr;
STile* stSelected = nullptr;
short GPorts = 0;
short GTurn = 0;
int GTurnNR = 1;

int PlayerID = 0;
bool isServer = true;
bool Game = false;
CEndpoint* Server = nullptr;
CEndpoint* Client = nullptr;
SPacket* packet = nullptr;
std::string ServerIP;
std::atomic<int> cnt{0};
int ofX = 0;
int ofY = 0;
bool LB_Down = false;
bool LB_Hold = false;
std::atomic<bool> CloseRequested{false};
std::string NetStatus;

BITMAP* buffer = nullptr;
BITMAP* cursor = nullptr;
BITMAP* BMenuRight = nullptr;
BITMAP* BMenuBG[2] = {nullptr, nullptr};
BITMAP* GTile[4] = {nullptr, nullptr, nullptr, nullptr};
BITMAP* BFishIcons[4] = {nullptr, nullptr, nullptr, nullptr};
BITMAP* BBuyIcons[4] = {nullptr, nullptr, nullptr, nullptr};
CTextFont* Font = nullptr;
CTextFont* Font12 = nullptr;
CTextFont* Font14 = nullptr;
CTextFont* Font16B = nullptr;

CInput* IName = nullptr;
CInput* IServerIP = nullptr;
CButton* BServer = nullptr;
CButton* BClient = nullptr;
CButton* BMenuStart = nullptr;
CButton* BMenuResume = nullptr;
CButton* BMenuExit = nullptr;
CButton* BMenuBack = nullptr;
CButton* BEndTurn = nullptr;
CButton* BFish = nullptr;
CButton* BPort = nullptr;
CButton* BFishOK = nullptr;
CButton* BPortOK = nullptr;

CShip* ActiveShip()
{
    if (GTurn < 0 || GTurn >= static_cast<int>(GShip.size()))
        return nullptr;
    return GShip[GTurn];
}

int ScreenW()
{
    // Without a graphics mode (tests, tools) the game's own size stands in.
    return screen ? SCREEN_W : 800;
}

int ScreenH()
{
    return screen ? SCREEN_H : 600;
}
