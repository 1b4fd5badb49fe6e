// The world of one game: the players' ships, the ports, the shop offers, the sea map, the whale and the turn.
//
// Every machine of a network game holds a whole world of its own and runs the whole simulation; the game messages
// keep the copies in step. A world is a plain record: the running game has one (see net/session.h), and a test or
// a headless game makes as many fresh ones as it likes. The rules of the game (game/*.h) take the world they work
// on; nothing here draws, reads input or sends.
//
// Every start of the program lays the world out the same way: the sea map with its land ring, shallow sea and deep
// centre, the shop offers, the four ports on the ring and the whale on a random water tile. Nothing of it is read
// from a file or sent over the network; every machine builds the same map and offers by construction.
#pragma once

#include <vector>

class CShip;
class CPort;
class CBuy;
class CMap;
class CWhale;

struct SWorld {
    std::vector<CShip*> GShip;  // one ship per player; the index is the player's index and the ship's id
    std::vector<CPort*> GPort;  // the four ports, in creation order
    std::vector<CBuy*> Buy;     // the two shop offers
    CMap* Map = nullptr;
    CWhale* Whale = nullptr;
    short GPorts = 0;           // how many ports the layout creates
    short GTurn = 0;            // index into GShip of the player to move
    int GTurnNR = 1;            // running turn number, from 1

    SWorld() = default;
    ~SWorld();
    SWorld(const SWorld&) = delete;
    SWorld& operator=(const SWorld&) = delete;

    // The active ship (element GTurn of GShip), or null while the roster is empty or GTurn names no ship.
    CShip* ActiveShip() const;

    // Delete the ships (emptying GShip), the ports, the offers, the map and the whale. The turn counters stay.
    // Safe to call when nothing was built.
    void Release();
};

// The sea map: land everywhere, shallow water inside the ring, deep water in the centre, then the fish bands.
void BuildSeaMap(SWorld& w);

// The size in pixels of a shop offer's icon, which is also the size of the offer's clickable area.
struct SIconSize {
    int w = 0, h = 0;
};

// The rest, once the map exists: the port count, the two shop offers (centred on the map view, each as large as
// its icon), the four ports on their tiles and the whale. Random draws in this order: each port's docking space and
// fee, then the whale's column, row and heading.
void BuildWorldRest(SWorld& w, SIconSize sizeIcon = {}, SIconSize harpoonIcon = {});

// A whole world from a fixed seed, as every machine would lay it out, with the turn at its start. For tests and
// headless games; the running game builds its world in two steps around loading the shop's icons.
void BuildWorld(SWorld& w, unsigned seed, SIconSize sizeIcon = {}, SIconSize harpoonIcon = {});
