// The game thread's side of an endpoint: starting one, queueing messages and refusals for the service thread,
// and taking the packets it received.
#include "platform/endpoint_state.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

using namespace endpoint_detail;

namespace {

// Counts the endpoints holding ENet, so enet_initialize runs at the first acquire and
// enet_deinitialize at the last release; the mutex lets acquires and releases come from any
// thread.
std::mutex GEnetMutex;
int GEnetUsers = 0;

} // namespace

bool endpoint_detail::AcquireEnet()
{
    std::lock_guard<std::mutex> lock(GEnetMutex);
    // A failed initialize leaves the count at zero, so the next acquire tries again.
    if (GEnetUsers == 0 && enet_initialize() != 0)
        return false;
    ++GEnetUsers;
    return true;
}

void endpoint_detail::ReleaseEnet()
{
    std::lock_guard<std::mutex> lock(GEnetMutex);
    // Every successful AcquireEnet needs exactly one ReleaseEnet: Launch's failure paths and the
    // destructor each make it.
    if (--GEnetUsers == 0)
        enet_deinitialize();
}

CEndpoint::CEndpoint(std::unique_ptr<SState> state) : state_(std::move(state)) {}

CEndpoint::~CEndpoint()
{
    // The flag and the wake make the service thread leave its wait; it is joined before the state
    // is dropped because the thread works through a raw pointer to that state.
    state_->stopping.store(true);
    state_->Wake();
    if (state_->thread.joinable())
        state_->thread.join();
    state_.reset();
    ReleaseEnet();
}

CEndpoint* CEndpoint::StartServer(unsigned short port, int maxClients, unsigned version)
{
    // The host is made with maxClients + 1 peers, and this keeps that count within ENet's peer id
    // range.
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
    // One channel, and 0 for both bandwidth limits, which ENet takes as unlimited; a null host is
    // left for Launch to report.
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
    // Port 0 lets the system choose and is tried only once. Example: clientPort just below
    // LastClientPort tries it, then LastClientPort, then FirstClientPort upward to just below
    // clientPort.
    if (clientPort != 0) {
        for (unsigned port = clientPort + 1; port <= LastClientPort; ++port)
            ports.push_back(port);
        if (clientPort >= FirstClientPort && clientPort <= LastClientPort)
            for (unsigned port = FirstClientPort; port < clientPort; ++port)
                ports.push_back(port);
    }
    for (unsigned port : ports) {
        // The first port that binds ends the search; when none does the host stays null and Launch
        // fails.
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
    // Set before the thread starts, so the service thread has the limits from its first pass.
    state->host->maximumPacketSize = MaxPacketBytes;
    state->host->maximumWaitingData = MaxWaitingBytes;
    ENetAddress bound;
    // Reports the port actually bound, which is how a system-chosen port becomes known.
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
    // The thread keeps this pointer after the state moves into the CEndpoint; the destructor's
    // join keeps the state alive as long as the thread runs.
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
    // The atomic count lets a poll with nothing waiting skip the mutex; the queue is checked again
    // under the lock.
    if (state_->incomingCount.load() == 0)
        return nullptr;
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->incoming.empty())
        return nullptr;
    // The caller now owns the packet and gives it back through DeallocatePacket.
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
    // Priority, reliability and channel are ignored. Empty, oversized and messages whose first
    // byte is below ID_FIRST_GAME_MESSAGE are refused; true means queued, not delivered.
    if (!data || length == 0 || length > MaxPacketBytes || data[0] < ID_FIRST_GAME_MESSAGE)
        return false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->outgoing.push_back(SOutgoing{std::vector<unsigned char>(data, data + length), target, broadcast});
    }
    // The flag is set after the push, so a thread that sees it finds the message queued.
    state_->sendPending.store(true);
    state_->Wake();
    return true;
}

bool CEndpoint::Refuse(int connection, unsigned char why)
{
    const enet_uint32 reason = RefusalReason(why);
    // Only a server refuses, and only for a `why` that RefusalReason maps to a non-zero reason.
    if (!state_->server || reason == 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // Queued with the messages, with no data, so a refusal keeps its place in order among
        // them.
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
    // Waking the thread lets it pick up the new value.
    state_->timeoutMs.store(milliseconds);
    state_->Wake();
}

void CEndpoint::SetQueryAnswer(QueryTest isQuery, const std::vector<unsigned char>& answer)
{
    // The answer and its test change together under the mutex.
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->queryAnswer = answer;
    state_->isQuery.store(isQuery);
}
