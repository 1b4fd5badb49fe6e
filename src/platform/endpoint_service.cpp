// The service thread of an endpoint: the one thread that calls ENet for it. It sends what the game queued,
// moves what arrives into the queue that Receive takes from, keeps the connections alive while the game sits in
// a modal screen, and closes everything down when the endpoint goes.
#include "platform/endpoint_state.h"

#include <poll.h>
#include <unistd.h>

using namespace endpoint_detail;

std::string endpoint_detail::AddressText(const ENetAddress& address)
{
    char text[64];
    if (enet_address_get_host_ip(&address, text, sizeof text) != 0)
        return std::string();
    return text;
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
    if (!server && !StartConnecting())
        Notify(ID_CONNECTION_ATTEMPT_FAILED, 0);
    auto lastActive = std::chrono::steady_clock::now();
    while (!stopping.load()) {
        auto now = std::chrono::steady_clock::now();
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

void CEndpoint::SState::Push(std::unique_ptr<SPacket> packet)
{
    std::lock_guard<std::mutex> lock(mutex);
    incoming.push_back(std::move(packet));
    incomingCount.store(incoming.size());
}

void CEndpoint::SState::Notify(unsigned char id, int connection)
{
    auto packet = std::make_unique<SPacket>();
    packet->connection = connection;
    packet->data.push_back(id);
    Push(std::move(packet));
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
    for (const SOutgoing& message : batch) {
        if (message.refusal) {
            Drop(message.target, message.refusal);
            continue;
        }
        std::vector<ENetPeer*> targets;
        if (!server) {
            // Nothing goes to the host before it has taken us in.
            if (welcomed && peers.count(0))
                targets.push_back(peers[0]);
        } else if (message.broadcast) {
            for (const auto& entry : peers)
                if (entry.first != message.target)
                    targets.push_back(entry.second);
        } else {
            auto found = peers.find(message.target);
            if (found != peers.end())
                targets.push_back(found->second);
        }
        SendTo(targets, message.data);
    }
    return !batch.empty();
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
    for (const auto& entry : peers)
        ApplyTimeoutTo(entry.second);
}

void CEndpoint::SState::ApplyTimeoutTo(ENetPeer* peer)
{
    unsigned least = appliedTimeout, most = appliedTimeout;
    if (appliedTimeout == 0 && peer->state != ENET_PEER_STATE_CONNECTED)
        least = most = AttemptTimeoutMs;
    else if (appliedTimeout == 0) {
        least = LostAfterMinMs;
        most = LostAfterMaxMs;
    }
    enet_peer_timeout(peer, 0, least, most);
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
    peers[connection] = peer;
    ApplyTimeoutTo(peer);
    std::lock_guard<std::mutex> lock(mutex);
    addresses[connection] = AddressText(peer->address);
}

void CEndpoint::SState::OnReceive(ENetPeer* peer, const ENetPacket* packet)
{
    if (!peer->data)
        return;   // a client that was turned away, or one already gone
    int connection = static_cast<int>(reinterpret_cast<intptr_t>(peer->data) - 1);
    const unsigned char* bytes = packet->data;
    size_t length = packet->dataLength;
    if (!server && !welcomed) {
        CheckWelcome(peer, bytes, length);
        return;
    }
    // Notifications are ours alone; a peer that sends such identifiers is ignored.
    if (length == 0 || bytes[0] < ID_FIRST_GAME_MESSAGE)
        return;
    auto received = std::make_unique<SPacket>();
    received->connection = connection;
    received->data.assign(bytes, bytes + length);
    Push(std::move(received));
}

void CEndpoint::SState::OnDisconnect(ENetPeer* peer, enet_uint32 reason)
{
    if (!peer->data)
        return;
    int connection = static_cast<int>(reinterpret_cast<intptr_t>(peer->data) - 1);
    peer->data = nullptr;
    peers.erase(connection);
    {
        std::lock_guard<std::mutex> lock(mutex);
        addresses.erase(connection);
    }
    // A refusal can come before the welcome (a full game, another version) or after it (the name).
    if (!server && reason == ReasonGameFull)
        Notify(ID_NO_FREE_INCOMING_CONNECTIONS, 0);
    else if (!server && reason == ReasonNameTaken)
        Notify(ID_NAME_TAKEN, 0);
    else if (!server && reason == ReasonOtherVersion)
        Notify(ID_INCOMPATIBLE_PROTOCOL_VERSION, 0);
    else if (server || welcomed)
        Notify(reason == 0 ? ID_CONNECTION_LOST : ID_DISCONNECTION_NOTIFICATION, connection);
    else
        Notify(ID_CONNECTION_ATTEMPT_FAILED, 0);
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
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ShutdownWaitMs);
    while (AnyPeerActive() && std::chrono::steady_clock::now() < deadline) {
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
