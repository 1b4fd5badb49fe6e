// The service thread of an endpoint: the one thread that calls ENet for it. It sends what the game queued,
// moves what arrives into the queue that Receive takes from, keeps the connections alive while the game sits in
// a modal screen, and closes everything down when the endpoint goes.
#include "platform/endpoint_state.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>

using namespace endpoint_detail;

std::string endpoint_detail::AddressText(const ENetAddress& address)
{
    char text[64];
    if (enet_address_get_host_ip(&address, text, sizeof text) != 0)
        return std::string();
    return text;
}

unsigned char endpoint_detail::ClientNotice(enet_uint32 reason, bool welcomed)
{
    // A refusal can come before the welcome (a full game, another version) or after it (the name).
    switch (reason) {
    case ReasonGameFull: return ID_NO_FREE_INCOMING_CONNECTIONS;
    case ReasonNameTaken: return ID_NAME_TAKEN;
    case ReasonOtherVersion: return ID_INCOMPATIBLE_PROTOCOL_VERSION;
    default: break;
    }
    if (!welcomed)
        return ID_CONNECTION_ATTEMPT_FAILED;
    // Only a host that ends on purpose says it is leaving; everything else may be over when the player joins
    // again.
    return reason == ReasonLeaving ? ID_DISCONNECTION_NOTIFICATION : ID_CONNECTION_LOST;
}

CEndpoint::SState::~SState()
{
    if (host)
        enet_host_destroy(host);
    if (wakeRead >= 0)
        close(wakeRead);
    if (wakeWrite >= 0)
        close(wakeWrite);
}

thread_local CEndpoint::SState* CEndpoint::SState::serviced = nullptr;

void CEndpoint::SState::Run()
{
    serviced = this;
    unownedSince.assign(host->peerCount, Clock::time_point());
    if (!server && !StartConnecting())
        Notify(ID_CONNECTION_ATTEMPT_FAILED, 0);
    auto lastActive = Clock::now();
    while (!stopping.load()) {
        auto now = Clock::now();
        if (Pump())
            lastActive = now;
        if (now - lastActive < SpinWindow)
            std::this_thread::yield();
        else
            Wait(ServiceWaitMs);
    }
    Shutdown();
}

// One round of sending and receiving; true when anything was sent or happened.
bool CEndpoint::SState::Pump()
{
    bool active = SendQueued();
    ApplyTimeout();
    ENetEvent event;
    while (enet_host_service(host, &event, 0) > 0) {
        Handle(event);
        active = true;
    }
    const auto now = Clock::now();
    if (now - lastHousekeeping >= HousekeepingEvery) {
        lastHousekeeping = now;
        Housekeeping(now);
        CapResendWaits();
    }
    return active;
}

// Sleeps until a datagram arrives, the game queues something, or the time is up.
void CEndpoint::SState::Wait(int milliseconds)
{
    // Announce the sleep first, then look for work once more: whoever queues work after this look sees the
    // announcement and writes to the pipe.
    sleeping.store(true);
    if (sendPending.load() || stopping.load() || timeoutMs.load() != appliedTimeout) {
        sleeping.store(false);
        return;
    }
    pollfd fds[2] = {{host->socket, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    int ready = poll(fds, 2, milliseconds);
    sleeping.store(false);
    if (ready > 0 && (fds[1].revents & POLLIN)) {
        char drain[64];
        while (read(wakeRead, drain, sizeof drain) > 0) {
        }
    }
}

void CEndpoint::SState::Wake()
{
    if (!sleeping.load())
        return;
    char byte = 0;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    if (write(wakeWrite, &byte, 1) < 0) {
    }
}

// Queues a received packet for Receive, unless the game has ended its connection or the connection has used up
// its part of the queue. Notifications are never held back by the limit.
CEndpoint::SState::EPush CEndpoint::SState::Push(std::unique_ptr<SPacket> packet)
{
    const bool message = !packet->data.empty() && packet->data[0] >= ID_FIRST_GAME_MESSAGE;
    const size_t size = packet->data.size();
    std::lock_guard<std::mutex> lock(mutex);
    if (ended.count(packet->connection))
        return EPush::Ended;
    if (message) {
        const size_t maxPackets = server ? MaxQueuedPackets : MaxQueuedPacketsFromHost;
        const size_t maxBytes = server ? MaxQueuedBytes : MaxQueuedBytesFromHost;
        SQueued& waiting = queued[packet->connection];
        if (waiting.packets + 1 > maxPackets || waiting.bytes + size > maxBytes)
            return EPush::Overfull;
        ++waiting.packets;
        waiting.bytes += size;
        queuedBytes += size;
    }
    incoming.push_back(std::move(packet));
    incomingCount.store(incoming.size());
    return EPush::Queued;
}

void CEndpoint::SState::Notify(unsigned char id, int connection)
{
    auto packet = std::make_unique<SPacket>();
    packet->connection = connection;
    packet->data.push_back(id);
    Push(std::move(packet));
}

// Throws away everything of one connection that waits in the receive queue. The caller holds the mutex.
void CEndpoint::SState::Purge(int connection)
{
    incoming.erase(std::remove_if(incoming.begin(), incoming.end(),
                                  [connection](const std::unique_ptr<SPacket>& p) {
                                      return p->connection == connection;
                                  }),
                   incoming.end());
    incomingCount.store(incoming.size());
    auto found = queued.find(connection);
    if (found != queued.end()) {
        queuedBytes -= found->second.bytes;
        queued.erase(found);
    }
}

bool CEndpoint::SState::StartConnecting()
{
    ENetAddress address;
    if (enet_address_set_host(&address, hostName.c_str()) != 0)
        return false;
    address.port = hostPort;
    ENetPeer* peer = enet_host_connect(host, &address, 1, version);
    if (!peer)
        return false;
    Register(0, peer);
    return true;
}

bool CEndpoint::SState::SendQueued()
{
    std::vector<SOutgoing> batch;
    sendPending.store(false);
    {
        std::lock_guard<std::mutex> lock(mutex);
        batch.swap(outgoing);
    }
    for (const SOutgoing& item : batch) {
        switch (item.kind) {
        case EOutgoing::Message:
            SendMessage(item);
            break;
        case EOutgoing::Refuse:
            CloseForGame(item.target, item.reason);
            break;
        case EOutgoing::Close:
            CloseForGame(item.target, ReasonClosed);
            break;
        case EOutgoing::MarkJoined: {
            auto found = links.find(item.target);
            if (server && found != links.end())
                found->second.joined = true;
            break;
        }
        }
    }
    return !batch.empty();
}

void CEndpoint::SState::SendMessage(const SOutgoing& message)
{
    std::vector<ENetPeer*> targets;
    if (!server) {
        // Nothing goes to the host before it has taken us in.
        auto toHost = links.find(0);
        if (welcomed && toHost != links.end())
            targets.push_back(toHost->second.peer);
    } else if (message.broadcast) {
        // Connections that have not joined hear nothing of the game.
        for (const auto& entry : links)
            if (entry.first != message.target && entry.second.joined)
                targets.push_back(entry.second.peer);
    } else {
        auto found = links.find(message.target);
        if (found != links.end())
            targets.push_back(found->second.peer);
    }
    SendTo(targets, message.data);
}

void CEndpoint::SState::SendTo(const std::vector<ENetPeer*>& targets, const std::vector<unsigned char>& data)
{
    if (targets.empty())
        return;
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), ENET_PACKET_FLAG_RELIABLE);
    if (!packet)
        return;
    for (ENetPeer* peer : targets)
        enet_peer_send(peer, 0, packet);
    // ENet counts the peers that hold the packet; nobody took it when every send failed.
    if (packet->referenceCount == 0)
        enet_packet_destroy(packet);
}

void CEndpoint::SState::ApplyTimeout()
{
    unsigned wanted = timeoutMs.load();
    if (wanted == appliedTimeout)
        return;
    appliedTimeout = wanted;
    for (const auto& entry : links)
        ApplyTimeoutTo(entry.second.peer);
}

// ENet ends a connection when a resend has gone unanswered for the longest time, or earlier when the resends
// have backed off far enough and the shortest time has passed. Both times are the same here: the connection
// ends only after that long without any answer, and every answer starts the time again.
void CEndpoint::SState::ApplyTimeoutTo(ENetPeer* peer)
{
    unsigned limit = appliedTimeout;
    if (limit == 0)
        limit = peer->state == ENET_PEER_STATE_CONNECTED ? LostAfterMs : AttemptTimeoutMs;
    enet_peer_timeout(peer, 0, limit, limit);
}

void CEndpoint::SState::Handle(const ENetEvent& event)
{
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
        // On a client the handshake is done, but acceptance waits for the host's welcome.
        if (server)
            Admit(event.peer, event.data);
        else
            ApplyTimeoutTo(event.peer);
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        OnReceive(event.peer, event.packet);
        enet_packet_destroy(event.packet);
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        OnDisconnect(event.peer, event.data);
        break;
    case ENET_EVENT_TYPE_NONE:
        break;
    }
}

void CEndpoint::SState::Register(int connection, ENetPeer* peer)
{
    // The peer record carries connection + 1, so that a null means "none of ours".
    peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(connection) + 1);
    const auto now = Clock::now();
    SLink link;
    link.peer = peer;
    link.joined = !server || joinMessage == 0;
    link.welcomed = now;
    link.tokens = MessageBurst;
    link.refilled = now;
    link.heard = now;
    links[connection] = link;
    ApplyTimeoutTo(peer);
    std::lock_guard<std::mutex> lock(mutex);
    addresses[connection] = AddressText(peer->address);
    heard[connection] = now;
}

int CEndpoint::SState::ConnectionOf(const ENetPeer* peer) const
{
    return peer->data ? static_cast<int>(reinterpret_cast<intptr_t>(peer->data) - 1) : -1;
}

void CEndpoint::SState::OnReceive(ENetPeer* peer, const ENetPacket* packet)
{
    const int connection = ConnectionOf(peer);
    auto link = links.find(connection);
    if (link == links.end())
        return;   // a client that was turned away, or one already gone
    const unsigned char* bytes = packet->data;
    size_t length = packet->dataLength;
    if (!server && !welcomed) {
        CheckWelcome(bytes, length);
        return;
    }
    if (server && !Admissible(connection, link->second, bytes, length))
        return;
    // Notifications are ours alone; a peer that sends such identifiers is ignored.
    if (length == 0 || bytes[0] < ID_FIRST_GAME_MESSAGE)
        return;
    auto received = std::make_unique<SPacket>();
    received->connection = connection;
    received->data.assign(bytes, bytes + length);
    if (Push(std::move(received)) == EPush::Overfull)
        CloseAsLost(connection);
}

// The connection is no longer ours: its peer record, its link, its address and when it was last heard go.
void CEndpoint::SState::Forget(int connection, ENetPeer* peer)
{
    peer->data = nullptr;
    links.erase(connection);
    std::lock_guard<std::mutex> lock(mutex);
    addresses.erase(connection);
    heard.erase(connection);
}

void CEndpoint::SState::OnDisconnect(ENetPeer* peer, enet_uint32 reason)
{
    const int connection = ConnectionOf(peer);
    if (connection < 0)
        return;
    Forget(connection, peer);
    if (server)
        Notify(reason == ReasonLeaving ? ID_DISCONNECTION_NOTIFICATION : ID_CONNECTION_LOST, connection);
    else
        Notify(ClientNotice(reason, welcomed), 0);
}

// Shortens ENet's wait before the next resend of each unanswered message of our connections to at most
// MaxResendWaitMs, and its time of the next look at them to match. ENet keeps both in the peer's record, which
// only this thread touches; it computes the next look from the oldest unanswered message the same way.
void CEndpoint::SState::CapResendWaits()
{
    for (const auto& entry : links) {
        ENetPeer* peer = entry.second.peer;
        ENetList& sent = peer->sentReliableCommands;
        if (enet_list_empty(&sent))
            continue;
        for (ENetListIterator it = enet_list_begin(&sent); it != enet_list_end(&sent); it = enet_list_next(it)) {
            auto* command = reinterpret_cast<ENetOutgoingCommand*>(it);
            command->roundTripTimeout = std::min(command->roundTripTimeout, MaxResendWaitMs);
        }
        const auto* oldest = reinterpret_cast<const ENetOutgoingCommand*>(enet_list_begin(&sent));
        const enet_uint32 due = oldest->sentTime + oldest->roundTripTimeout;
        if (ENET_TIME_LESS(due, peer->nextTimeout))
            peer->nextTimeout = due;
    }
}

bool CEndpoint::SState::AnyPeerActive() const
{
    for (size_t i = 0; i < host->peerCount; ++i)
        if (host->peers[i].state != ENET_PEER_STATE_DISCONNECTED)
            return true;
    return false;
}

// Hands what the game queued last to ENet, asks every peer to close once its queue is delivered (a plain
// disconnect would throw the queue away), and services until they confirm or the time is up. Destroying the
// host here, on this thread, keeps every ENet call on one thread.
void CEndpoint::SState::Shutdown()
{
    SendQueued();
    for (size_t i = 0; i < host->peerCount; ++i)
        if (host->peers[i].state != ENET_PEER_STATE_DISCONNECTED)
            enet_peer_disconnect_later(&host->peers[i], ReasonLeaving);
    auto deadline = Clock::now() + std::chrono::milliseconds(ShutdownWaitMs);
    while (AnyPeerActive() && Clock::now() < deadline) {
        ENetEvent event;
        while (enet_host_service(host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
            else if (event.type == ENET_EVENT_TYPE_CONNECT)
                enet_peer_disconnect(event.peer, ReasonLeaving);   // came in while we were closing
        }
        pollfd socketReady = {host->socket, POLLIN, 0};
        poll(&socketReady, 1, ServiceWaitMs);
    }
    enet_host_destroy(host);
    host = nullptr;
}
