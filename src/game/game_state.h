// The whole state of a running game, reached by name from every subsystem.
//
// There is no game object: the ships, ports, offers, map, whale, turn counters, this machine's role, the view,
// the click latch, the tick counter, the images, fonts and widgets are process-wide variables. Every machine of a
// network game holds all of it and runs the whole simulation; the game messages keep the copies in step.
// The state owns every object its pointers and lists name, except `stSelected` (a view into the map) and the
// received `packet` (the endpoint's). `Exit` releases everything once and sets each pointer back to null.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/gfx.h"

class CShip;
class CPort;
class CBuy;
class CMap;
class CWhale;
class CButton;
class CInput;
class CTextFont;
class CEndpoint;
struct STile;
struct SPacket;

// World and players.
extern std::vector<CShip*> GShip;   // one ship per player; the index is the player's index and the ship's id
extern std::vector<CPort*> GPort;   // the four ports, in creation order
extern std::vector<CBuy*> Buy;      // the two shop offers
extern CMap* Map;
extern CWhale* Whale;
extern STile* stSelected;           // tile under the pointer, or null before it was first over the map
extern short GPorts;
extern short GTurn;                 // index into GShip of the player to move
extern int GTurnNR;                 // running turn number, from 1

// Network role and control.
extern int PlayerID;                // this machine's player index
extern bool isServer;
extern bool Game;                   // the main loop runs while this is true
extern CEndpoint* Server;           // the host's endpoint, or null
extern CEndpoint* Client;           // a joiner's endpoint, or null
extern SPacket* packet;             // the packet being handled
extern std::string ServerIP;
extern std::atomic<int> cnt;        // logic ticks counted by the timer and not yet run
extern int ofX, ofY;                // view offset in world pixels
extern bool LB_Down, LB_Hold;       // the click latch

// Set by the window's close button (from the library's own thread); every loop ends when it is set.
extern std::atomic<bool> CloseRequested;

// What the free part of the top bar says: joining, hosting addresses, players who left.
extern std::string NetStatus;

// Graphics resources.
extern BITMAP* buffer;
extern BITMAP* cursor;
extern BITMAP* BMenuRight;
extern BITMAP* BMenuBG[2];
extern BITMAP* GTile[4];
extern BITMAP* BFishIcons[4];
extern BITMAP* BBuyIcons[4];
extern CTextFont* Font;
extern CTextFont* Font12;
extern CTextFont* Font14;
extern CTextFont* Font16B;

// Widgets.
extern CInput* IName;
extern CInput* IServerIP;
extern CButton* BServer;
extern CButton* BClient;
extern CButton* BMenuStart;
extern CButton* BMenuResume;
extern CButton* BMenuExit;
extern CButton* BMenuBack;          // after a join that failed: back to the main menu
extern CButton* BEndTurn;
extern CButton* BFish;
extern CButton* BPort;
extern CButton* BFishOK;
extern CButton* BPortOK;

// Screen size of the graphics mode (800 by 600 in the game); memory-bitmap tests see the same values.
int ScreenW();
int ScreenH();

// The active ship (element GTurn of GShip), or null while the roster is empty or GTurn names no ship.
CShip* ActiveShip();
