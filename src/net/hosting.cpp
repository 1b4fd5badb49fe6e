#include "net/hosting.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "game/ship.h"
#include "net/discovery.h"
#include "net/messages.h"
#include "net/session.h"
#include "platform/endpoint.h"
#include "platform/os_random.h"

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
    GNet.Client = ConnectToHost();
    GNet.NetStatus = GNet.Client ? "Connecting to " + GNet.ServerIP + "..." : "Could not reach " + GNet.ServerIP;
    return GNet.Client != nullptr;
}

CEndpoint* ConnectToHost()
{
    // "ADDRESS:PORT" reaches a host whose game port was forwarded elsewhere; a port that is no number from 1 to
    // 65535 reaches nobody, and the attempt fails as for an unknown address.
    std::string address = GNet.ServerIP;
    unsigned short hostPort = GNet.serverPort ? GNet.serverPort : HostPort;
    const size_t colon = address.find(':');
    if (colon != std::string::npos) {
        const std::string digits = address.substr(colon + 1);
        const bool number = !digits.empty() && digits.size() <= 5 &&
                            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        const long value = number ? std::stol(digits) : 0;
        if (value < 1 || value > 65535)
            address.clear();
        else
            hostPort = static_cast<unsigned short>(value);
        address.resize(std::min(colon, address.size()));
    }
    // The port is drawn from the kernel, not from the game's seeded numbers: a game started again within the same
    // second would otherwise draw the port of its old connection.
    const unsigned short port = ClientPortFirst + OsRandom64() % (ClientPortLast - ClientPortFirst + 1);
    return CEndpoint::Connect(address, hostPort, port, ProtocolVersion, GNet.localAddress);
}

void KeepReconnecting(std::chrono::steady_clock::time_point now)
{
    if (!GNet.reconnecting)
        return;
    if (now - GNet.reconnectSince >= ReconnectFor) {
        GiveUpReconnecting();
        return;
    }
    if (!GNet.reconnectDue || now - GNet.reconnectTried < ReconnectEvery)
        return;
    // The old connection is over (lost, refused or never made), so closing it waits for nobody.
    delete GNet.Client;
    GNet.Client = ConnectToHost();
    GNet.reconnectTried = now;
    GNet.reconnectDue = GNet.Client == nullptr;
}

bool JoinComplete()
{
    // The own ship's state closes the join reply. Until it is in, the ship in the roster is a new one with a new
    // ship's values: an order given on it would start from another ship than the host's.
    return GNet.Client && GNet.joined && GNet.ownShipTaken && GNet.PlayerID < static_cast<int>(GWorld.GShip.size());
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
    // Ships whose players left wait for them: a newcomer may take one over by joining under its name.
    std::string waiting;
    int slot = 0;
    for (int player : GNet.departed)
        if (player >= 0 && player < static_cast<int>(GWorld.GShip.size()) && slot < WaitingSlots) {
            answer.waiting[slot++] = GWorld.GShip[player]->name;
            waiting += "/" + GWorld.GShip[player]->name;
        }
    // The answer changes only with the roster; each query gets it with the query's own nonce.
    const std::string advertised = answer.name + "/" + std::to_string(answer.ships) + waiting;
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
