// A machine of a network game without a window, for the long game in tools/long_game.py.
//
// It runs the game's own rules and message handling (the same world, ships, whale, turn cycle and messages as
// the real program) and plays its own turns by itself as the simple player does (tools/simple_player.h), leaving
// the whale alone. Every change goes out as the real game sends it, so the host and the other machines cannot
// tell it from a player.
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
#include "simple_player.h"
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

// The whale is left alone, so that the long game runs its whole length.
void PlayTurn(CShip& ship)
{
    SimpleTurn(GWorld, ship, [&ship](const SWorld&) { UpdateShip(ship); }, false);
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
