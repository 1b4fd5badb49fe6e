#include "net/hosting.h"

#include <cstdlib>
#include <ctime>

#include "net/discovery.h"
#include "net/messages.h"
#include "net/protocol.h"
#include "platform/endpoint.h"
#include "platform/data_files.h"
#include "game/game_state.h"
#include "game/ship.h"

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

    if (isServer) {
        Client = nullptr;
        Server = CEndpoint::StartServer(HostPort, MaxClients, ProtocolVersion);
        AdvertiseGame();
        NetStatus = Server ? "Hosting on " + JoinAddresses(LocalAddresses())
                           : "Could not host: UDP port " + std::to_string(HostPort) + " is in use";
        return Server != nullptr;
    }

    Server = nullptr;
    const unsigned short port = ClientPortFirst + rand() % (ClientPortLast - ClientPortFirst + 1);
    Client = CEndpoint::Connect(ServerIP, HostPort, port, ProtocolVersion);
    NetStatus = Client ? "Connecting to " + ServerIP + "..." : "Could not reach " + ServerIP;
    return Client != nullptr;
}

bool JoinUnfinished()
{
    return Game && !isServer && !GNet.joined;
}

void AbandonJoin()
{
    delete Client;
    Client = nullptr;
    for (CShip* s : GShip)
        delete s;
    GShip.clear();
    // What the solitary game before the join changed goes back to a new game's values.
    PlayerID = 0;
    GTurn = 0;
    GTurnNR = 1;
    NetStatus.clear();
    ResetNetworkState();
    Game = false;
}

void AddPlayer(int index, std::string name)
{
    GShip.push_back(new CShip(DataPath("ship.bmp").c_str(), index, std::move(name)));
}
