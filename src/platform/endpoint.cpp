#include "platform/endpoint.h"

#include <enet/enet.h>

#include "platform/datagram.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// The game's hundred client ports; a taken one is passed over for the next within them.
constexpr unsigned FirstClientPort = 60001;
constexpr unsigned LastClientPort = 60100;

// Why a connection was closed, as the other side learns it. A connection that simply stops answering is
// reported by ENet with reason 0, so 0 is never sent.
constexpr enet_uint32 ReasonLeaving = 1;
constexpr enet_uint32 ReasonGameFull = 2;
constexpr enet_uint32 ReasonNameTaken = 3;
constexpr enet_uint32 ReasonOtherVersion = 4;

// The host's first packet to a client it takes in: this byte and the host's version (4 bytes, little-endian).
// Only then does the client report the acceptance: ENet itself completes the handshake before the host has
// looked at the client, so without it a client turned away from a full game would first hear that it was
// accepted. A host that sends no version (older builds sent the byte alone) speaks another version.
constexpr unsigned char Welcome = 1;
constexpr size_t WelcomeBytes = 5;

// The service thread sleeps at most this long between two rounds when nothing arrives and nothing is queued,
// which keeps ENet's resends and keep-alive pings on time.
constexpr int ServiceWaitMs = 5;
// After it has sent or received something, the service thread keeps looking (yielding the processor in
// between) for this long before it sleeps: an answer or the next message usually follows within it, and
// waking a sleeping thread costs more than looking. It shortens a round trip by about a fifth.
constexpr auto SpinWindow = std::chrono::microseconds(200);
// A connection attempt that nobody answers gives up after this long (ENet alone would try for half a minute;
// on a local network a host that is there answers at once).
constexpr unsigned AttemptTimeoutMs = 5000;
// A connection that stops answering counts as lost after this long: at least the first value, and at most the
// second however slow the resends had become (ENet alone would wait up to half a minute).
constexpr unsigned LostAfterMinMs = 5000;
constexpr unsigned LostAfterMaxMs = 8000;
// How long closing an endpoint waits for the others to confirm.
constexpr int ShutdownWaitMs = 1500;

// Waiting data one connection may hold in ENet (a few of the largest packets).
constexpr size_t MaxWaitingBytes = 4 * MaxPacketBytes;
// How old the host's list of its own networks may grow before a query makes it read them again (an interface
// can get a new address while a game is hosted).
constexpr auto NetworksMaxAge = std::chrono::seconds(2);

std::mutex GEnetMutex;
int GEnetUsers = 0;

bool AcquireEnet()
{
    std::lock_guard<std::mutex> lock(GEnetMutex);
    if (GEnetUsers == 0 && enet_initialize() != 0)
        return false;
    ++GEnetUsers;
    return true;
}

void ReleaseEnet()
{
    std::lock_guard<std::mutex> lock(GEnetMutex);
    if (--GEnetUsers == 0)
        enet_deinitialize();
}

struct SOutgoing {
    std::vector<unsigned char> data;
    int target;
    bool broadcast;
    enet_uint32 refusal = 0;   // not a message: close the connection `target` with this reason
};

// The reason a refused client is told, for the notification it is to see; 0 for none.
enet_uint32 RefusalReason(unsigned char why)
{
    switch (why) {
    case ID_NO_FREE_INCOMING_CONNECTIONS: return ReasonGameFull;
    case ID_NAME_TAKEN: return ReasonNameTaken;
    case ID_INCOMPATIBLE_PROTOCOL_VERSION: return ReasonOtherVersion;
    default: return 0;
    }
}

std::string AddressText(const ENetAddress& address)
{
    char text[64];
    if (enet_address_get_host_ip(&address, text, sizeof text) != 0)
        return std::string();
    return text;
}

} // namespace

struct CEndpoint::SState {
    bool server = false;
    int maxClients = 0;
    unsigned version = 0;
    unsigned short localPort = 0;
    std::string hostName;          // a client's host, looked up on the service thread
    unsigned short hostPort = 0;
    ENetHost* host = nullptr;
    int wakeRead = -1, wakeWrite = -1;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::atomic<unsigned> timeoutMs{0};
    // Lets each side skip work that is not needed: the game thread writes to the wake pipe only while the
    // service thread sleeps, and looks into the queue only when something is in it.
    std::atomic<bool> sleeping{false};
    std::atomic<bool> sendPending{false};
    std::atomic<size_t> incomingCount{0};

    // Shared between the game thread and the service thread.
    mutable std::mutex mutex;
    std::deque<std::unique_ptr<SPacket>> incoming;
    std::vector<SOutgoing> outgoing;
    std::map<int, std::string> addresses;
    std::vector<unsigned char> queryAnswer;
    std::atomic<QueryTest> isQuery{nullptr};

    // The service thread's own.
    std::map<int, ENetPeer*> peers;
    int nextConnection = 0;
    bool welcomed = false;
    unsigned appliedTimeout = 0;
    std::vector<SLocalNetwork> networks;
    std::chrono::steady_clock::time_point networksRead;
    bool networksKnown = false;
    // When the last answers to queries went, oldest first from nextAnswer on.
    std::array<std::chrono::steady_clock::time_point, MaxQueryAnswersPerSecond> answerTimes{};
    size_t nextAnswer = 0;

    // The endpoint that the current thread services; ENet's intercept hook knows only the ENet host.
    static thread_local SState* serviced;
    static int ENET_CALLBACK Intercept(ENetHost* enetHost, ENetEvent* event);
    bool AnswerQuery();
    bool SenderOnOwnNetwork(uint32_t sender);

    ~SState();
    void Run();
    bool Pump();
    void Wait(int milliseconds);
    void Wake();
    void Push(std::unique_ptr<SPacket> packet);
    void Notify(unsigned char id, int connection);
    bool StartConnecting();
    bool SendQueued();
    void SendTo(const std::vector<ENetPeer*>& targets, const std::vector<unsigned char>& data);
    void ApplyTimeout();
    void ApplyTimeoutTo(ENetPeer* peer);
    void Handle(const ENetEvent& event);
    void Admit(ENetPeer* peer, enet_uint32 version);
    void Drop(int connection, enet_uint32 reason);
    void CheckWelcome(ENetPeer* peer, const unsigned char* bytes, size_t length);
    void OnReceive(ENetPeer* peer, const ENetPacket* packet);
    void OnDisconnect(ENetPeer* peer, enet_uint32 reason);
    void Register(int connection, ENetPeer* peer);
    bool AnyPeerActive() const;
    void Shutdown();
};

CEndpoint::SState::~SState()
{
    if (host)
        enet_host_destroy(host);
    if (wakeRead >= 0)
        close(wakeRead);
    if (wakeWrite >= 0)
        close(wakeWrite);
}

// ---- the service thread ----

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

// Sees every datagram before ENet does; 1 keeps it from ENet.
int ENET_CALLBACK CEndpoint::SState::Intercept(ENetHost* enetHost, ENetEvent* /*event*/)
{
    SState* self = serviced;
    return self && self->host == enetHost && self->AnswerQuery() ? 1 : 0;
}

// Answers the datagram just received when it is a query; true when it was one, answered or not.
bool CEndpoint::SState::AnswerQuery()
{
    QueryTest test = isQuery.load();
    if (!test || !test(host->receivedData, host->receivedDataLength))
        return false;
    // Only askers on our own networks, and only so many a second: a forged sender cannot turn the host
    // into a source of traffic towards somebody else.
    if (!SenderOnOwnNetwork(ENET_NET_TO_HOST_32(host->receivedAddress.host)))
        return true;
    const auto now = std::chrono::steady_clock::now();
    if (now - answerTimes[nextAnswer] < std::chrono::seconds(1))
        return true;
    std::vector<unsigned char> answer;
    {
        std::lock_guard<std::mutex> lock(mutex);
        answer = queryAnswer;
    }
    if (answer.empty())
        return true;
    ENetBuffer buffer;
    buffer.data = answer.data();
    buffer.dataLength = answer.size();
    if (enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1) > 0) {
        answerTimes[nextAnswer] = now;
        nextAnswer = (nextAnswer + 1) % answerTimes.size();
    }
    return true;
}

bool CEndpoint::SState::SenderOnOwnNetwork(uint32_t sender)
{
    const auto now = std::chrono::steady_clock::now();
    if (!networksKnown || now - networksRead > NetworksMaxAge) {
        networks = LocalNetworks();
        networksRead = now;
        networksKnown = true;
    }
    return OnOwnNetwork(sender, networks);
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

// ---- the game thread ----

CEndpoint::CEndpoint(std::unique_ptr<SState> state) : state_(std::move(state)) {}

CEndpoint::~CEndpoint()
{
    state_->stopping.store(true);
    state_->Wake();
    if (state_->thread.joinable())
        state_->thread.join();
    state_.reset();
    ReleaseEnet();
}

CEndpoint* CEndpoint::StartServer(unsigned short port, int maxClients, unsigned version)
{
    if (maxClients < 1 || maxClients >= static_cast<int>(ENET_PROTOCOL_MAXIMUM_PEER_ID))
        return nullptr;
    if (!AcquireEnet())
        return nullptr;
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = port;
    auto state = std::make_unique<SState>();
    state->server = true;
    state->maxClients = maxClients;
    state->version = version;
    state->host = enet_host_create(&address, maxClients + 1, 1, 0, 0);
    if (state->host)
        state->host->intercept = SState::Intercept;
    return Launch(std::move(state));
}

CEndpoint* CEndpoint::Connect(const std::string& host, unsigned short hostPort, unsigned short clientPort,
                              unsigned version)
{
    if (!AcquireEnet())
        return nullptr;
    auto state = std::make_unique<SState>();
    state->hostName = host;
    state->hostPort = hostPort;
    state->version = version;
    // Another program (or another player on this machine) may hold the port; try the ones after it. Within the
    // game's client ports the search wraps round to the first, so that a taken port near the top of the range
    // does not end the join while ports below it are free.
    std::vector<unsigned> ports{clientPort};
    if (clientPort != 0) {
        for (unsigned port = clientPort + 1; port <= LastClientPort; ++port)
            ports.push_back(port);
        if (clientPort >= FirstClientPort && clientPort <= LastClientPort)
            for (unsigned port = FirstClientPort; port < clientPort; ++port)
                ports.push_back(port);
    }
    for (unsigned port : ports) {
        if (state->host)
            break;
        ENetAddress address;
        address.host = ENET_HOST_ANY;
        address.port = static_cast<enet_uint16>(port);
        state->host = enet_host_create(&address, 1, 1, 0, 0);
    }
    return Launch(std::move(state));
}

// Applies the packet limits and starts the service thread; null, with everything released, on failure.
CEndpoint* CEndpoint::Launch(std::unique_ptr<SState> state)
{
    if (!state->host) {
        state.reset();
        ReleaseEnet();
        return nullptr;
    }
    state->host->maximumPacketSize = MaxPacketBytes;
    state->host->maximumWaitingData = MaxWaitingBytes;
    ENetAddress bound;
    if (enet_socket_get_address(state->host->socket, &bound) == 0)
        state->localPort = bound.port;
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        state.reset();
        ReleaseEnet();
        return nullptr;
    }
    state->wakeRead = fds[0];
    state->wakeWrite = fds[1];
    SState* raw = state.get();
    try {
        state->thread = std::thread([raw] { raw->Run(); });
    } catch (const std::system_error&) {
        state.reset();
        ReleaseEnet();
        return nullptr;
    }
    return new CEndpoint(std::move(state));
}

SPacket* CEndpoint::Receive()
{
    if (state_->incomingCount.load() == 0)
        return nullptr;
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->incoming.empty())
        return nullptr;
    SPacket* packet = state_->incoming.front().release();
    state_->incoming.pop_front();
    state_->incomingCount.store(state_->incoming.size());
    return packet;
}

void CEndpoint::DeallocatePacket(SPacket* packet)
{
    delete packet;
}

bool CEndpoint::Send(const unsigned char* data, size_t length, int /*priority*/, int /*reliability*/,
                     int /*channel*/, int target, bool broadcast)
{
    if (!data || length == 0 || length > MaxPacketBytes || data[0] < ID_FIRST_GAME_MESSAGE)
        return false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->outgoing.push_back(SOutgoing{std::vector<unsigned char>(data, data + length), target, broadcast});
    }
    state_->sendPending.store(true);
    state_->Wake();
    return true;
}

bool CEndpoint::Refuse(int connection, unsigned char why)
{
    const enet_uint32 reason = RefusalReason(why);
    if (!state_->server || reason == 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->outgoing.push_back(SOutgoing{{}, connection, false, reason});
    }
    state_->sendPending.store(true);
    state_->Wake();
    return true;
}

bool CEndpoint::IsServer() const { return state_->server; }

unsigned short CEndpoint::LocalPort() const { return state_->localPort; }

std::string CEndpoint::PeerAddress(int connection) const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    auto found = state_->addresses.find(connection);
    return found == state_->addresses.end() ? std::string() : found->second;
}

void CEndpoint::SetTimeout(unsigned milliseconds)
{
    state_->timeoutMs.store(milliseconds);
    state_->Wake();
}

void CEndpoint::SetQueryAnswer(QueryTest isQuery, const std::vector<unsigned char>& answer)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->queryAnswer = answer;
    state_->isQuery.store(isQuery);
}

std::vector<std::string> LocalAddresses()
{
    std::vector<std::string> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
            if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
                continue;
            if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
                continue;
            const sockaddr_in* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            char text[INET_ADDRSTRLEN];
            if (!inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
                continue;
            if (std::find(result.begin(), result.end(), text) == result.end())
                result.push_back(text);
        }
        freeifaddrs(list);
    }
    if (result.empty())
        result.push_back("127.0.0.1");
    return result;
}
