// Taking clients in and turning them away: the version and the room a host checks when a client connects, the
// welcome that tells the client it is in, and the closing of a connection the game refuses.
#include "platform/endpoint_state.h"

using namespace endpoint_detail;

enet_uint32 endpoint_detail::RefusalReason(unsigned char why)
{
    switch (why) {
    case ID_NO_FREE_INCOMING_CONNECTIONS: return ReasonGameFull;
    case ID_NAME_TAKEN: return ReasonNameTaken;
    case ID_INCOMPATIBLE_PROTOCOL_VERSION: return ReasonOtherVersion;
    default: return 0;
    }
}

void CEndpoint::SState::Admit(ENetPeer* peer, enet_uint32 clientVersion)
{
    // The version comes first: a client of another version could not play even in a game with room.
    if (clientVersion != version) {
        peer->data = nullptr;
        enet_peer_disconnect(peer, ReasonOtherVersion);
        return;
    }
    // One ENet slot more than clients exists just so that a further client can be told this.
    if (static_cast<int>(peers.size()) >= maxClients) {
        peer->data = nullptr;
        enet_peer_disconnect(peer, ReasonGameFull);
        return;
    }
    int connection = nextConnection++;
    Register(connection, peer);
    std::vector<unsigned char> welcome{Welcome};
    for (int shift = 0; shift < 32; shift += 8)
        welcome.push_back(static_cast<unsigned char>(version >> shift));
    SendTo({peer}, welcome);
    Notify(ID_NEW_INCOMING_CONNECTION, connection);
}

// The host turns a client away: what was queued for it is thrown away, and it learns the reason at once.
void CEndpoint::SState::Drop(int connection, enet_uint32 reason)
{
    auto found = peers.find(connection);
    if (!server || found == peers.end())
        return;
    ENetPeer* peer = found->second;
    peer->data = nullptr;
    peers.erase(found);
    {
        std::lock_guard<std::mutex> lock(mutex);
        addresses.erase(connection);
    }
    enet_peer_disconnect(peer, reason);
}

// A client takes the host's welcome as the acceptance only when the host speaks its version; otherwise it
// leaves at once and reports the other version.
void CEndpoint::SState::CheckWelcome(ENetPeer* peer, const unsigned char* bytes, size_t length)
{
    if (length == 0 || bytes[0] != Welcome)
        return;
    unsigned hostVersion = 0;
    for (size_t i = 1; i < length && i < WelcomeBytes; ++i)
        hostVersion |= static_cast<unsigned>(bytes[i]) << (8 * (i - 1));
    if (length == WelcomeBytes && hostVersion == version) {
        welcomed = true;
        Notify(ID_CONNECTION_REQUEST_ACCEPTED, 0);
        return;
    }
    peer->data = nullptr;
    peers.erase(0);
    enet_peer_disconnect(peer, ReasonLeaving);
    Notify(ID_INCOMPATIBLE_PROTOCOL_VERSION, 0);
}
