/*
 * Each SMachine holds its own copy of the per-machine globals. On swaps that copy in, runs the
 * body and swaps it back, so every call to the game code sees one machine's world and session.
 * PumpUntil ticks each unpaused machine this way in turn. Clear tears each machine down inside On,
 * so the deletes reach that machine's own endpoints, ships and whale.
 */
#include "support/machines.h"

#include <chrono>
#include <thread>

#include "game/ship.h"
#include "game/whale.h"
#include "app/main_loop.h"
#include "net/hosting.h"
#include "net/session.h"
#include "platform/endpoint.h"
#include "screens/widgets.h"
#include "support/lossy_relay.h"
#include "view/input.h"
#include "view/resources.h"

namespace play {

CMachines::~CMachines()
{
    Clear();
}

void CMachines::Clear()
{
    for (SMachine* m : all) {
        // After the swap back, the machine's own fields hold the nulls and empty roster, and the
        // globals are as they were before.
        On(*m, [] {
            delete GNet.Server;
            delete GNet.Client;
            GNet.Server = nullptr;
            GNet.Client = nullptr;
            for (CShip* s : GWorld.GShip)
                delete s;
            GWorld.GShip.clear();
            delete GWorld.Whale;
            GWorld.Whale = nullptr;
        });
        delete m->relay;
        delete m;
    }
    all.clear();
}

void CMachines::Swap(SMachine& m)
{
    // Swap only exchanges values, so calling it twice restores both sides; On relies on this.
    std::swap(GWorld.GShip, m.ships);
    std::swap(GWorld.Whale, m.whale);
    std::swap(GWorld.GTurn, m.turn);
    std::swap(GWorld.GTurnNR, m.turnNR);
    std::swap(GNet, m.net);
}

void CMachines::On(SMachine& m, const std::function<void()>& body)
{
    Swap(m);
    body();
    Swap(m);
}

SMachine& CMachines::AddHost(const std::string& player, unsigned version)
{
    SMachine* m = new SMachine;
    m->name = player;
    m->net.isServer = true;
    m->net.Game = true;
    // The coordinates come from rand, 1 to 13, so a test that seeds srand gets the same whale each
    // run.
    m->whale = new CWhale(rand() % 13 + 1, rand() % 13 + 1, rand() % 4, 5);
    all.push_back(m);
    On(*m, [&] {
        AddPlayer(GWorld, 0, player);
        GNet.Server = CEndpoint::StartServer(0, MaxClients, version, ID_PLAYER_JOIN);
        if (GNet.Server) {
            // Clients added later connect to this port, which belongs to the latest host.
            port_ = GNet.Server->LocalPort();
            // A machine that vanishes is noticed after 5 s, not the game's 30, so that the tests of who plays which
            // ship need not wait; the endpoint's own tests hold the game's times.
            GNet.Server->SetTimeout(5000);
        }
    });
    return *m;
}

SMachine& CMachines::AddClientThroughAir(const std::string& player, const SAir& air)
{
    // AddClient reads air_ when it builds the relay. air_ is then reset so that later vanishing
    // clients get clear air.
    air_ = air;
    SMachine& m = AddClient(player, true);
    air_ = SAir();
    return m;
}

SMachine& CMachines::AddClient(const std::string& player, bool canVanish, unsigned version, const std::string& from)
{
    SMachine* m = new SMachine;
    m->name = player;
    m->net.isServer = false;
    m->net.Game = true;
    m->whale = new CWhale(rand() % 13 + 1, rand() % 13 + 1, rand() % 4, 5);
    all.push_back(m);
    // A client without a relay goes straight to the host. Otherwise it connects to the relay's
    // port, and the relay forwards to port_.
    unsigned short port = port_;
    if (canVanish) {
        m->relay = new CLossyRelay(0, port_, air_.drop, air_.seed);
        m->relay->SetDelay(air_.delayMs, air_.spreadMs);
        port = m->relay->Port();
    }
    On(*m, [&] {
        AddPlayer(GWorld, 0, player);
        // Where a client that lost its host joins again.
        GNet.ServerIP = "127.0.0.1";
        GNet.serverPort = port;
        GNet.localAddress = from;
        GNet.Client = CEndpoint::Connect("127.0.0.1", port, 0, version, from);
    });
    return *m;
}

bool CMachines::PumpUntil(const std::function<bool()>& done, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        // Machines are ticked in the order they were added. done is checked only after a full
        // round, outside any machine.
        for (SMachine* m : all)
            if (!m->paused)
                On(*m, [] {
                    // A tick of the machine's main loop: the messages, then whatever they made it show.
                    ProcessNetwork();
                    ShowWhatHappened();
                });
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

void CMachines::PumpFor(int milliseconds)
{
    // A predicate that never holds makes it run for the whole time.
    PumpUntil([] { return false; }, milliseconds);
}

void CMachines::Vanish(SMachine& m)
{
    // Without a relay, the machine only stops being pumped; its connection to the host stays open.
    if (m.relay)
        m.relay->DropAll();
    m.paused = true;
}

void CMachines::Disconnect(SMachine& m)
{
    // Only the endpoints close. The ships and whale stay, and the machine is still pumped unless
    // paused.
    On(m, [] {
        delete GNet.Server;
        delete GNet.Client;
        GNet.Server = nullptr;
        GNet.Client = nullptr;
    });
}

} // namespace play
