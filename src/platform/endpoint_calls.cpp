// The game thread's side of an endpoint: starting one, queueing messages and orders (refuse, close, mark
// joined) for the service thread, and taking the packets it received.
#include "platform/endpoint_state.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <system_error>

using namespace endpoint_detail;

namespace {

// Several endpoints in one process share one ENet initialisation. GEnetUsers counts the live ones
// and is read and changed only under GEnetMutex.
std::mutex GEnetMutex;
int GEnetUsers = 0;

} // namespace

bool endpoint_detail::AcquireEnet()
{
    std::lock_guard<std::mutex> lock(GEnetMutex);
    // Only the first user initialises ENet. If that fails, the count stays at zero, so a later
    // call tries again.
    if (GEnetUsers == 0 && enet_initialize() != 0)
        return false;
    ++GEnetUsers;
    return true;
}

void endpoint_detail::ReleaseEnet()
{
    std::lock_guard<std::mutex> lock(GEnetMutex);
    // The last release deinitialises ENet. Each successful AcquireEnet is matched by exactly one
    // ReleaseEnet: in the destructor, or in Launch when it fails.
    if (--GEnetUsers == 0)
        enet_deinitialize();
}

CEndpoint::CEndpoint(std::unique_ptr<SState> state) : state_(std::move(state)) {}

CEndpoint::~CEndpoint()
{
    // The order matters. The thread is stopped, woken and joined before state_ is freed and ENet
    // released, because the thread runs on a raw pointer to the state.
    state_->stopping.store(true);
    state_->Wake();
    if (state_->thread.joinable())
        state_->thread.join();
    state_.reset();
    ReleaseEnet();
}

CEndpoint* CEndpoint::StartServer(unsigned short port, int maxClients, unsigned version, unsigned char joinMessage)
{
    // The game's clients must fit below the ENet slots: with PeerSlots at 64, maxClients 63 is
    // accepted and 64 is not. A joinMessage must be 0 or a game message identifier.
    if (maxClients < 1 || maxClients >= PeerSlots || (joinMessage != 0 && joinMessage < ID_FIRST_GAME_MESSAGE))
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
    state->joinMessage = joinMessage;
    // PeerSlots peers, one channel, and 0 for both bandwidths, which ENet takes as unlimited. A
    // failed bind leaves host null, and Launch then releases ENet.
    state->host = enet_host_create(&address, PeerSlots, 1, 0, 0);
    return Launch(std::move(state));
}

CEndpoint* CEndpoint::StartServer(unsigned short port, int maxClients, unsigned version)
{
    return StartServer(port, maxClients, version, 0);
}

CEndpoint* CEndpoint::Connect(const std::string& host, unsigned short hostPort, unsigned short clientPort,
                              unsigned version, const std::string& localAddress)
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
    // Example: with clientPort at LastClientPort - 1, the list is LastClientPort - 1,
    // LastClientPort, then FirstClientPort up to LastClientPort - 2. A port of 0 stays alone, so
    // the system chooses.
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
        // A local address that does not parse ends the search with no host, so Launch returns
        // null.
        if (!localAddress.empty() && enet_address_set_host_ip(&address, localAddress.c_str()) != 0)
            break;
        address.port = static_cast<enet_uint16>(port);
        // One peer is enough, since a client holds only its connection to the host.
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
    // The limits and the intercept hook are set before the service thread starts, so they hold
    // from the first datagram.
    state->host->maximumPacketSize = MaxPacketBytes;
    state->host->maximumWaitingData = MaxWaitingBytes;
    state->host->intercept = SState::Intercept;
    ENetAddress bound;
    if (enet_socket_get_address(state->host->socket, &bound) == 0)
        state->localPort = bound.port;
    int fds[2];
    // This pipe lets Wake interrupt the service thread's wait. It is non-blocking so neither end
    // can stall a thread.
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        state.reset();
        ReleaseEnet();
        return nullptr;
    }
    state->wakeRead = fds[0];
    state->wakeWrite = fds[1];
    // The pointer stays valid after the move into CEndpoint, because moving the unique_ptr does
    // not move the SState.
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
    // The count is checked without the lock so that polling an empty queue stays cheap. It is
    // checked again under the lock, since the count may be stale.
    if (state_->incomingCount.load() == 0)
        return nullptr;
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->incoming.empty())
        return nullptr;
    SPacket* packet = state_->incoming.front().release();
    state_->incoming.pop_front();
    state_->incomingCount.store(state_->incoming.size());
    // Only game messages are counted per connection; notifications never were. Example: a
    // connection with 2 packets and 40 bytes that gives up a 25-byte one keeps 1 packet and 15
    // bytes. When the packet count reaches zero, the entry is erased.
    if (!packet->data.empty() && packet->data[0] >= ID_FIRST_GAME_MESSAGE) {
        auto found = state_->queued.find(packet->connection);
        if (found != state_->queued.end()) {
            found->second.bytes -= packet->data.size();
            state_->queuedBytes -= packet->data.size();
            if (--found->second.packets == 0)
                state_->queued.erase(found);
        }
    }
    return packet;
}

size_t CEndpoint::QueuedBytes() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->queuedBytes;
}

void CEndpoint::DeallocatePacket(SPacket* packet)
{
    delete packet;
}

bool CEndpoint::Send(const unsigned char* data, size_t length, int /*priority*/, int /*reliability*/,
                     int /*channel*/, int target, bool broadcast)
{
    // The length is checked before data[0] is read, so an empty message never touches its bytes.
    if (!data || length == 0 || length > MaxPacketBytes || data[0] < ID_FIRST_GAME_MESSAGE)
        return false;
    SOutgoing message;
    message.data.assign(data, data + length);
    message.target = target;
    message.broadcast = broadcast;
    state_->Queue(std::move(message));
    return true;
}

bool CEndpoint::Refuse(int connection, unsigned char why)
{
    // RefusalReason gives 0 for every identifier other than the three refusals.
    const enet_uint32 reason = RefusalReason(why);
    if (!state_->server || reason == 0)
        return false;
    // EndForGame works on the game thread before returning, so a Receive right after the call
    // already hands out nothing from the connection.
    state_->EndForGame(EOutgoing::Refuse, connection, reason);
    return true;
}

void CEndpoint::CloseConnection(int connection)
{
    if (state_->server)
        state_->EndForGame(EOutgoing::Close, connection, ReasonClosed);
}

void CEndpoint::MarkJoined(int connection)
{
    if (!state_->server)
        return;
    // The order goes into the same queue as messages, so it takes effect in order with the sends
    // around it.
    SOutgoing order;
    order.kind = EOutgoing::MarkJoined;
    order.target = connection;
    state_->Queue(std::move(order));
}

void CEndpoint::SState::Queue(SOutgoing order)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        outgoing.push_back(std::move(order));
    }
    // The flag is set after the order is in the queue, so a service thread that sees it finds the
    // order.
    sendPending.store(true);
    Wake();
}

// From now on nothing of the connection is handed out: what waits is thrown away here, and the service thread
// lets nothing more in until it has closed the connection.
void CEndpoint::SState::EndForGame(EOutgoing kind, int connection, enet_uint32 reason)
{
    SOutgoing order;
    order.kind = kind;
    order.target = connection;
    order.reason = reason;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Marking the connection ended and purging it happen under one lock, so no packet of it
        // can slip in between.
        ended.insert(connection);
        Purge(connection);
        outgoing.push_back(std::move(order));
    }
    sendPending.store(true);
    Wake();
}

bool CEndpoint::IsServer() const { return state_->server; }

unsigned short CEndpoint::LocalPort() const { return state_->localPort; }

std::string CEndpoint::PeerAddress(int connection) const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    auto found = state_->addresses.find(connection);
    return found == state_->addresses.end() ? std::string() : found->second;
}

int CEndpoint::SilentMs(int connection) const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    auto found = state_->heard.find(connection);
    if (found == state_->heard.end())
        return -1;
    const auto silent = std::chrono::duration_cast<std::chrono::milliseconds>(SState::Clock::now() - found->second);
    // Silences longer than INT_MAX milliseconds, about 24 days, are clamped.
    return static_cast<int>(std::min<long long>(silent.count(), std::numeric_limits<int>::max()));
}

void CEndpoint::SetTimeout(unsigned milliseconds)
{
    state_->timeoutMs.store(milliseconds);
    // A wake makes the new timeout reach current connections. The join timeout is only read at the
    // next Housekeeping.
    state_->Wake();
}

void CEndpoint::SetJoinTimeout(unsigned milliseconds)
{
    state_->joinTimeoutMs.store(milliseconds);
}

void CEndpoint::SetQueryAnswer(QueryTest isQuery, QueryAnswer answer)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->queryAnswer = std::move(answer);
    state_->isQuery.store(isQuery);
}

void CEndpoint::SetQueryAnswer(QueryTest isQuery, const std::vector<unsigned char>& answer)
{
    QueryAnswer fixed;
    // An empty answer leaves fixed empty, which stops the answers. The lambda keeps its own copy
    // of the vector.
    if (!answer.empty())
        fixed = [answer](const unsigned char*, size_t) { return answer; };
    SetQueryAnswer(isQuery, std::move(fixed));
}
