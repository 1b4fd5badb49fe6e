// Taking clients in and turning them away: the version and the room a host checks when a client connects, the
// welcome that tells the client it is in, what a host takes from a client before and after its join, and the
// closing of connections: those the game refuses or closes, and those the endpoint closes itself because they
// did not join in time, sent too much, or were never completed.
#include "platform/endpoint_state.h"

#include <algorithm>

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
    if (!HasRoom(peer->address)) {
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

// Whether a client connecting from `from` may come in: while fewer than maxClients have joined. Connections
// that have not joined yet take no room, so that nobody can fill the game by connecting and saying nothing.
// A full game still lets in a machine that has a joined connection: it may be that player's game started
// again while its old connection is still held, and the game decides at its join.
bool CEndpoint::SState::HasRoom(const ENetAddress& from) const
{
    int joined = 0;
    bool sameMachine = false;
    for (const auto& entry : links) {
        if (!entry.second.joined)
            continue;
        ++joined;
        sameMachine = sameMachine || entry.second.peer->address.host == from.host;
    }
    return joined < maxClients || (joinMessage != 0 && sameMachine);
}

// A client takes the host's welcome as the acceptance only when the host speaks its version; otherwise it
// leaves at once and reports the other version.
void CEndpoint::SState::CheckWelcome(const unsigned char* bytes, size_t length)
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
    Drop(0, ReasonLeaving);
    Notify(ID_INCOMPATIBLE_PROTOCOL_VERSION, 0);
}

// Whether the host takes a message a client sent: within the client's rate, and before its join only its join.
// A client that keeps sending faster than the rate is closed as a flood.
bool CEndpoint::SState::Admissible(int connection, SLink& link, const unsigned char* bytes, size_t length)
{
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - link.refilled).count();
    link.tokens = std::min<double>(MessageBurst, link.tokens + seconds * MessagesPerSecond);
    link.refilled = now;
    if (link.tokens < 1) {
        if (++link.dropped >= MaxDroppedMessages)
            CloseAsLost(connection);
        return false;
    }
    link.tokens -= 1;
    return link.joined || (length > 0 && bytes[0] == joinMessage);
}

// Closes one connection of ours at once: what is still queued for it is thrown away, and its other side learns
// `reason`, unless it goes `quietly`, without a word. Nothing of it arrives any more.
void CEndpoint::SState::Drop(int connection, enet_uint32 reason, bool quietly)
{
    auto found = links.find(connection);
    if (found == links.end())
        return;
    ENetPeer* peer = found->second.peer;
    Forget(connection, peer);
    if (quietly)
        enet_peer_reset(peer);
    else
        enet_peer_disconnect(peer, reason);
}

// The game refused or closed the connection; it wants to hear nothing more of it, and has already had what was
// queued thrown away.
void CEndpoint::SState::CloseForGame(int connection, enet_uint32 reason)
{
    Drop(connection, reason);
    std::lock_guard<std::mutex> lock(mutex);
    ended.erase(connection);
}

// A new connection attempt from the very address and port of a connection we hold is a game started again on its
// old port: the old connection is over. It goes at once and without a word, before ENet sees the attempt:
// whatever ENet sent on the old connection would reach the new one's machine, where it cannot be told apart, and
// would keep the attempt from completing (or a goodbye would end it). A late copy of the attempt that made a
// connection a moment ago (the same `connectId`, ENet's number for an attempt) changes nothing; a game started
// again may draw the same number, but its old connection is older than that.
void CEndpoint::SState::ReplaceOldConnection(const ENetAddress& from, enet_uint32 connectId)
{
    const auto now = Clock::now();
    std::vector<int> replaced;
    for (const auto& entry : links) {
        const ENetPeer* peer = entry.second.peer;
        const bool lateCopy = peer->connectID == connectId && now - entry.second.welcomed < LateAttemptCopies;
        if (peer->address.host == from.host && peer->address.port == from.port && !lateCopy)
            replaced.push_back(entry.first);
    }
    for (int old : replaced)
        CloseAsLost(old, true);
}

// The endpoint closes a connection by itself: the game hears of it as of a connection that was lost, and
// nothing of what it had queued.
void CEndpoint::SState::CloseAsLost(int connection, bool quietly)
{
    Drop(connection, ReasonClosed, quietly);
    {
        std::lock_guard<std::mutex> lock(mutex);
        Purge(connection);
    }
    Notify(ID_CONNECTION_LOST, connection);
}

// Closes what has been open longer than the join time without becoming a player: connections not marked
// joined, and ENet connections that are none of ours (attempts whose handshake was never completed, clients
// turned away that do not confirm the close). A joiner's own attempt gives up sooner, so nothing honest is lost,
// and attempts that are never completed cannot fill ENet's table for long.
void CEndpoint::SState::Housekeeping(Clock::time_point now)
{
    const unsigned wanted = joinTimeoutMs.load();
    const auto limit = std::chrono::milliseconds(wanted ? wanted : JoinWithinMs);
    if (server && joinMessage != 0) {
        std::vector<int> late;
        for (const auto& entry : links)
            if (!entry.second.joined && now - entry.second.welcomed >= limit)
                late.push_back(entry.first);
        for (int connection : late)
            CloseAsLost(connection);
    }
    for (size_t i = 0; i < host->peerCount && i < unownedSince.size(); ++i) {
        ENetPeer& peer = host->peers[i];
        const bool unowned = !peer.data && peer.state != ENET_PEER_STATE_DISCONNECTED &&
                             peer.state != ENET_PEER_STATE_ZOMBIE;
        if (!unowned)
            unownedSince[i] = Clock::time_point();
        else if (unownedSince[i] == Clock::time_point())
            unownedSince[i] = now;
        else if (now - unownedSince[i] >= limit) {
            enet_peer_reset(&peer);
            unownedSince[i] = Clock::time_point();
        }
    }
}
