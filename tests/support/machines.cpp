#include "support/machines.h"

#include <chrono>
#include <thread>

#include "net/hosting.h"
#include "platform/endpoint.h"
#include "game/game_state.h"
#include "support/lossy_relay.h"
#include "game/ship.h"
#include "game/whale.h"

namespace play {

CMachines::~CMachines()
{
    Clear();
}

void CMachines::Clear()
{
    for (SMachine* m : all) {
        On(*m, [] {
            delete Server;
            delete Client;
            Server = nullptr;
            Client = nullptr;
            for (CShip* s : GShip)
                delete s;
            GShip.clear();
            delete Whale;
            Whale = nullptr;
        });
        delete m->relay;
        delete m;
    }
    all.clear();
}

void CMachines::Swap(SMachine& m)
{
    std::swap(GShip, m.ships);
    std::swap(Whale, m.whale);
    std::swap(GTurn, m.turn);
    std::swap(GTurnNR, m.turnNR);
    std::swap(PlayerID, m.playerId);
    std::swap(isServer, m.server);
    std::swap(Server, m.host);
    std::swap(Client, m.client);
    std::swap(NetStatus, m.status);
    std::swap(GNet, m.net);
    std::swap(Game, m.game);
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
    m->server = true;
    m->whale = new CWhale(rand() % 13 + 1, rand() % 13 + 1, rand() % 4, 5);
    all.push_back(m);
    On(*m, [&] {
        AddPlayer(0, player);
        Server = CEndpoint::StartServer(0, MaxClients, version);
        if (Server)
            port_ = Server->LocalPort();
    });
    return *m;
}

SMachine& CMachines::AddClient(const std::string& player, bool canVanish, unsigned version)
{
    SMachine* m = new SMachine;
    m->name = player;
    m->server = false;
    m->whale = new CWhale(rand() % 13 + 1, rand() % 13 + 1, rand() % 4, 5);
    all.push_back(m);
    unsigned short port = port_;
    if (canVanish) {
        m->relay = new CLossyRelay(0, port_, 0.0, 1);
        port = m->relay->Port();
    }
    On(*m, [&] {
        AddPlayer(0, player);
        Client = CEndpoint::Connect("127.0.0.1", port, 0, version);
    });
    return *m;
}

bool CMachines::PumpUntil(const std::function<bool()>& done, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        for (SMachine* m : all)
            if (!m->paused)
                On(*m, ProcessNetwork);
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

void CMachines::PumpFor(int milliseconds)
{
    PumpUntil([] { return false; }, milliseconds);
}

void CMachines::Vanish(SMachine& m)
{
    if (m.relay)
        m.relay->DropAll();
    m.paused = true;
}

void CMachines::Disconnect(SMachine& m)
{
    On(m, [] {
        delete Server;
        delete Client;
        Server = nullptr;
        Client = nullptr;
    });
}

} // namespace play
