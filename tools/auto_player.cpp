// A machine of a network game without a window, for the long game in tools/long_game.py.
//
// It runs the game's own rules and message handling (the same world, ships, whale, turn cycle and messages as
// the real program) and plays its own turns by itself: it sails about, fishes, sails to the nearest port when
// the hold fills or a bigger ship is affordable, sells every fish there and buys what it can. Every change goes
// out as the real game sends it, so the host and the other machines cannot tell it from a player.
//
// Usage: auto_player host NAME LAST_TURN PACE
//        auto_player join NAME LAST_TURN PACE [ADDRESS]
// Nobody starts a turn numbered LAST_TURN or later, so the whole table comes to rest there. A player thinks for
// PACE milliseconds before it plays its turn, as people do, so that the others see turns come and go. Run it
// from the folder that holds data/.
//
// Standard output, one line each:
//   joined ID            this machine holds its index (the host at once)
//   turn N               the running turn number changed
//   status TEXT          the top bar's network text changed ("NAME left the game", "NAME is back", ...)
//   state ...            answer to "state": the whole roster, every ship, the turn and the whale
//   memory KIB           answer to "memory": this process's resident memory
// Standard input, one command a line: state, memory, quit (leave gracefully). The end of input also quits.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/startup.h"
#include "game/buy.h"
#include "game/fishing.h"
#include "game/map.h"
#include "game/port.h"
#include "game/ship.h"
#include "game/whale.h"
#include "game/world.h"
#include "line_io.h"
#include "net/handlers.h"
#include "net/hosting.h"
#include "net/session.h"
#include "platform/endpoint.h"
#include "platform/gfx.h"
#include "screens/widgets.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

CCommandLines commands;

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    return -1;
}

// Everything the machines must agree on, in one line.
std::string StateLine()
{
    std::ostringstream s;
    s << "state turn " << GWorld.GTurn << " nr " << GWorld.GTurnNR << " whale " << GWorld.Whale->x << "," << GWorld.Whale->y << ","
      << GWorld.Whale->speed << " ships " << GWorld.GShip.size();
    for (const CShip* p : GWorld.GShip)
        s << " | " << p->id << " " << p->name << " " << p->x << "," << p->y << " size " << p->size << " hull "
          << p->hull << "/" << p->hullMax << " ap " << p->ap << "/" << p->apMax << " catch " << p->catchMax
          << " fish " << p->fishSmall << "," << p->fishLarge << "," << p->fishHuge << "," << p->fishOther
          << " cargo " << p->cargo << "/" << p->cargoMax << " gold " << p->gold << " harpoons " << p->harpoons;
    return s.str();
}

const CPort* PortOn(int x, int y)
{
    for (const CPort* port : GWorld.GPort)
        if (port->x == x && port->y == y)
            return port;
    return nullptr;
}

bool Free(const CShip& self, int x, int y)
{
    const STile* tile = GWorld.Map->At(x, y);
    if (!tile || tile->type <= 0 || (GWorld.Whale->x == x && GWorld.Whale->y == y))
        return false;
    for (const CShip* other : GWorld.GShip)
        if (other != &self && other->x == x && other->y == y)
            return false;
    return true;
}

// The nearest port that no other ship lies in, or the nearest of all when every one is taken.
const CPort* NearestPort(const CShip& ship)
{
    const CPort* best = nullptr;
    int bestCost = 0;
    for (const CPort* port : GWorld.GPort) {
        const int cost = std::abs(port->x - ship.x) + std::abs(port->y - ship.y) +
                         (Free(ship, port->x, port->y) ? 0 : 100);
        if (!best || cost < bestCost) {
            best = port;
            bestCost = cost;
        }
    }
    return best;
}

// A move as a click on a tile in reach makes it: to the free tile nearest the goal, paid in action points. When
// nothing in reach is nearer (other ships in the way), any free tile in reach will do, so that ships crowding a
// port make way for each other.
void SailToward(CShip& ship, int goalX, int goalY)
{
    int bestX = ship.x, bestY = ship.y;
    int best = std::abs(goalX - ship.x) + std::abs(goalY - ship.y);
    int anyX = ship.x, anyY = ship.y, seen = 0;
    for (int y = 0; y < CMap::Size; ++y)
        for (int x = 0; x < CMap::Size; ++x) {
            const int d = std::abs(x - ship.x) + std::abs(y - ship.y);
            if (d < 1 || d > ship.ap || !Free(ship, x, y))
                continue;
            const int left = std::abs(goalX - x) + std::abs(goalY - y);
            if (left < best) {
                best = left;
                bestX = x;
                bestY = y;
            }
            if (rand() % ++seen == 0) {
                anyX = x;
                anyY = y;
            }
        }
    if (bestX == ship.x && bestY == ship.y) {
        bestX = anyX;
        bestY = anyY;
    }
    if (bestX == ship.x && bestY == ship.y)
        return;
    ship.ap = static_cast<short>(ship.ap - (std::abs(bestX - ship.x) + std::abs(bestY - ship.y)));
    ship.x = bestX;
    ship.y = bestY;
    UpdateShip(ship);
}

// What the port screen's clicks do: every kind sold at this port's prices, then the offers bought.
void Trade(CShip& ship, const CPort& port)
{
    short* counts[4] = {&ship.fishSmall, &ship.fishLarge, &ship.fishHuge, &ship.fishOther};
    const int prices[4] = {port.priceSmall, port.priceLarge, port.priceHuge, port.priceOther};
    for (int j = 0; j < 4; ++j) {
        ship.gold += *counts[j] * prices[j];
        ship.cargo -= *counts[j];
        *counts[j] = 0;
        UpdateShip(ship);
    }
    if (ship.size < 5 && ship.gold >= 500 * ship.size) {
        ship.gold -= 500 * ship.size;
        ship.size = static_cast<short>(ship.size + 1);
        ship.Upgrade(BuySize);
        UpdateShip(ship);
    } else if (ship.size >= 5 && ship.harpoons < 3 && ship.gold >= 500 * ship.size + 1000) {
        ship.gold -= 500 * ship.size + 1000;
        ship.Upgrade(BuyHarpoon);
        UpdateShip(ship);
    }
}

// What the Fish button does, without the report.
void Fish(CShip& ship)
{
    const SCatch haul = DrawCatch(ship, GWorld.Map->At(ship.x, ship.y));
    ship.fishSmall = static_cast<short>(ship.fishSmall + haul.small);
    ship.fishLarge = static_cast<short>(ship.fishLarge + haul.large);
    ship.fishHuge = static_cast<short>(ship.fishHuge + haul.huge);
    ship.fishOther = static_cast<short>(ship.fishOther + haul.other);
    ship.cargo = ship.fishSmall + ship.fishLarge + ship.fishHuge + ship.fishOther;
    ship.ap = 0;
    UpdateShip(ship);
}

void PlayTurn(CShip& ship)
{
    if (const CPort* port = PortOn(ship.x, ship.y))
        Trade(ship, *port);

    const bool wantPort = ship.cargo * 4 >= ship.cargoMax * 3 || (ship.size < 5 && ship.gold >= 500 * ship.size);
    const STile* tile = GWorld.Map->At(ship.x, ship.y);
    const bool water = tile->type == ShallowWater || tile->type == DeepWater;
    if (wantPort) {
        const CPort* port = NearestPort(ship);
        SailToward(ship, port->x, port->y);
    } else if (water && ship.cargo < ship.cargoMax && rand() % 3 != 0) {
        Fish(ship);
    } else {
        SailToward(ship, rand() % CMap::Size, rand() % CMap::Size);
    }
    TurnSummary();
}

} // namespace

int main(int argc, char** argv)
{
    const std::string role = argc > 4 ? argv[1] : "";
    if ((role != "host" && role != "join") || argc > 6) {
        std::fprintf(stderr, "usage: auto_player host NAME LAST_TURN PACE | auto_player join NAME LAST_TURN PACE "
                             "[ADDRESS]\n");
        return 2;
    }
    const std::string name = argv[2];
    const int lastTurn = std::atoi(argv[3]);
    const auto pace = std::chrono::milliseconds(std::atoi(argv[4]));
    if (!GfxStartHeadless(32)) {
        std::fprintf(stderr, "auto_player: the graphics library could not start\n");
        return 1;
    }

    // Every machine lays out the same world; the network keeps the rest in step.
    ResetWorldForTests();
    GNet.isServer = role == "host";
    GNet.ServerIP = argc > 5 ? argv[5] : "127.0.0.1";
    AddPlayer(GWorld, 0, name);
    if (!InitNetwork()) {
        Say("status " + GNet.NetStatus);
        ReleaseWorld();
        GfxStopHeadless();
        return 1;
    }
    GNet.Game = true;
    commands.Start();

    // A client waits a moment after its join reply so that the roster and turn that follow it are in.
    bool joined = false;
    auto joinedAt = std::chrono::steady_clock::now();
    int lastNR = -1;
    auto turnSeen = std::chrono::steady_clock::now();
    std::string lastStatus = GNet.NetStatus;
    for (bool running = true; running && GNet.Game;) {
        ProcessNetwork();
        if (!joined && (GNet.isServer || JoinComplete())) {
            joined = true;
            joinedAt = std::chrono::steady_clock::now();
            Say("joined " + std::to_string(GNet.PlayerID));
        }
        if (GWorld.GTurnNR != lastNR) {
            lastNR = GWorld.GTurnNR;
            turnSeen = std::chrono::steady_clock::now();
            Say("turn " + std::to_string(GWorld.GTurnNR));
        }
        if (GNet.NetStatus != lastStatus) {
            lastStatus = GNet.NetStatus;
            Say("status " + GNet.NetStatus);
        }

        const auto now = std::chrono::steady_clock::now();
        const bool settled = now - joinedAt > std::chrono::milliseconds(300) && now - turnSeen >= pace;
        CShip* active = GWorld.ActiveShip();
        if (joined && settled && active && GWorld.GTurn == GNet.PlayerID && GWorld.GTurnNR < lastTurn &&
            MayGiveOrders())
            PlayTurn(*active);

        const std::string command = commands.Next();
        if (command == "state")
            Say(StateLine());
        else if (command == "memory")
            Say("memory " + std::to_string(ResidentKiB()));
        else if (command == "quit")
            running = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    delete GNet.Server;
    delete GNet.Client;
    GNet.Server = nullptr;
    GNet.Client = nullptr;
    ReleaseWorld();
    GfxStopHeadless();
    return 0;
}
