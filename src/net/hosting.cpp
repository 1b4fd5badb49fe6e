#include "net/hosting.h"

#include <cstdlib>
#include <ctime>

#include "net/messages.h"
#include "platform/endpoint.h"
#include "shell/game_state.h"
#include "units/ship.h"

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

void AddPlayer(int index, std::string name)
{
    GShip.push_back(new CShip("data/ship.bmp", index, std::move(name)));
}
