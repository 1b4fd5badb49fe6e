#include "net/hosting.h"

#include <cstdlib>
#include <ctime>

#include "game/ship.h"
#include "net/discovery.h"
#include "net/messages.h"
#include "net/session.h"
#include "platform/endpoint.h"

namespace {

std::string JoinAddresses(const std::vector<std::string>& addresses)
{
    std::string all;
    for (const std::string& a : addresses)
        all += (all.empty() ? "" : ", ") + a;
    return all;
}

} // namespace

bool InitNetwork()
{
    // Everything random from here on (the whale, fishing, the hunt) follows this seed.
    srand(static_cast<unsigned>(time(nullptr)));

    if (GNet.isServer) {
        GNet.Client = nullptr;
        GNet.Server = CEndpoint::StartServer(HostPort, MaxClients, ProtocolVersion, ID_PLAYER_JOIN);
        GNet.advertised.clear();
        AdvertiseGame();
        GNet.HomeStatus = GNet.Server ? "Hosting on " + JoinAddresses(LocalAddresses()) : "";
        GNet.NetStatus = GNet.Server ? GNet.HomeStatus
                           : "Could not host: UDP port " + std::to_string(HostPort) + " is in use";
        return GNet.Server != nullptr;
    }

    GNet.Server = nullptr;
    const unsigned short port = ClientPortFirst + rand() % (ClientPortLast - ClientPortFirst + 1);
    GNet.Client = CEndpoint::Connect(GNet.ServerIP, HostPort, port, ProtocolVersion);
    GNet.NetStatus = GNet.Client ? "Connecting to " + GNet.ServerIP + "..." : "Could not reach " + GNet.ServerIP;
    return GNet.Client != nullptr;
}

bool JoinComplete()
{
    return GNet.Client && GNet.joined && GNet.PlayerID < static_cast<int>(GWorld.GShip.size());
}

void AbandonStart()
{
    delete GNet.Server;
    GNet.Server = nullptr;
    delete GNet.Client;
    GNet.Client = nullptr;
    for (CShip* s : GWorld.GShip)
        delete s;
    GWorld.GShip.clear();
    // What the solitary game before the join changed goes back to a new game's values.
    GNet.PlayerID = 0;
    GWorld.GTurn = 0;
    GWorld.GTurnNR = 1;
    GNet.NetStatus.clear();
    GNet.HomeStatus.clear();
    GNet.eventShown = false;
    ResetNetworkState();
    GNet.Game = false;
}

void AdvertiseGame()
{
    if (!GNet.Server || GWorld.GShip.empty())
        return;
    SGameAnswer answer;
    answer.version = static_cast<int>(ProtocolVersion);
    answer.name = GWorld.GShip[0]->name;   // the host's player is always player 0
    // Ships that computer captains sail count as free: a person who joins a full sea takes one over.
    answer.ships = static_cast<int>(GWorld.GShip.size() - GNet.captains.size());
    answer.maxShips = MaxShips;
    // The answer changes only with the roster; each query gets it with the query's own nonce.
    const std::string advertised = answer.name + "/" + std::to_string(answer.ships);
    if (GNet.advertised == advertised)
        return;
    GNet.advertised = advertised;
    GNet.Server->SetQueryAnswer(IsGameQuery, [answer](const unsigned char* data, size_t length) {
        SGameQuery query;
        if (!Decode(data, length, query))
            return std::vector<unsigned char>();
        SGameAnswer reply = answer;
        reply.nonce = query.nonce;
        return Encode(reply);
    });
}
