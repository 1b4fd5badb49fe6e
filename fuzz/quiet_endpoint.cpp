/*
 * Stands in for the network endpoint without any network. Receive hands out nothing. Send and
 * Refuse keep their accept rules and record what they accept in file-level state shared by every
 * endpoint. SentMessages, ClearSentMessages and TakeRefusedConnections let callers read and empty
 * that state.
 */
#include "quiet_endpoint.h"

#include "platform/endpoint.h"

namespace {

// Each accepted Send, in order, until ClearSentMessages empties it.
std::vector<SSentMessage> GSent;
// Connections refused or closed since the last TakeRefusedConnections.
std::set<int> GRefused;

} // namespace

struct CEndpoint::SState {
    bool server = false;
    unsigned short localPort = 0;
};

const std::vector<SSentMessage>& SentMessages() { return GSent; }

void ClearSentMessages() { GSent.clear(); }

std::set<int> TakeRefusedConnections()
{
    std::set<int> refused;
    // The swap leaves GRefused empty, so each refusal is handed out once.
    refused.swap(GRefused);
    return refused;
}

CEndpoint::CEndpoint(std::unique_ptr<SState> state) : state_(std::move(state)) {}

CEndpoint::~CEndpoint() = default;

CEndpoint* CEndpoint::StartServer(unsigned short port, int maxClients, unsigned version, unsigned char)
{
    return StartServer(port, maxClients, version);
}

CEndpoint* CEndpoint::StartServer(unsigned short port, int maxClients, unsigned)
{
    // A zero or negative maxClients gives no endpoint.
    if (maxClients < 1)
        return nullptr;
    auto state = std::make_unique<SState>();
    state->server = true;
    state->localPort = port;
    return Launch(std::move(state));
}

CEndpoint* CEndpoint::Connect(const std::string&, unsigned short, unsigned short clientPort, unsigned,
                              const std::string&)
{
    auto state = std::make_unique<SState>();
    state->localPort = clientPort;
    return Launch(std::move(state));
}

CEndpoint* CEndpoint::Launch(std::unique_ptr<SState> state)
{
    return new CEndpoint(std::move(state));
}

// No packet ever arrives here; callers hand packets to the game's handlers themselves.
SPacket* CEndpoint::Receive() { return nullptr; }

void CEndpoint::DeallocatePacket(SPacket* packet) { delete packet; }

// The same refusals as the real endpoint's Send.
bool CEndpoint::Send(const unsigned char* data, size_t length, int, int, int, int target, bool broadcast)
{
    // Null, empty or oversized data is refused, and so is a first byte below
    // ID_FIRST_GAME_MESSAGE. Only accepted messages are recorded.
    if (!data || length == 0 || length > MaxPacketBytes || data[0] < ID_FIRST_GAME_MESSAGE)
        return false;
    GSent.push_back(SSentMessage{std::vector<unsigned char>(data, data + length), target, broadcast});
    return true;
}

// The same refusals as the real endpoint's Refuse; the connection is remembered as closed.
bool CEndpoint::Refuse(int connection, unsigned char why)
{
    // Only a server refuses, and only with one of these three reasons.
    if (!state_->server || (why != ID_NO_FREE_INCOMING_CONNECTIONS && why != ID_NAME_TAKEN &&
                            why != ID_INCOMPATIBLE_PROTOCOL_VERSION))
        return false;
    GRefused.insert(connection);
    return true;
}

bool CEndpoint::IsServer() const { return state_->server; }

unsigned short CEndpoint::LocalPort() const { return state_->localPort; }

std::string CEndpoint::PeerAddress(int) const { return std::string(); }

void CEndpoint::SetTimeout(unsigned) {}

void CEndpoint::SetQueryAnswer(QueryTest, const std::vector<unsigned char>&) {}

void CEndpoint::SetQueryAnswer(QueryTest, QueryAnswer) {}

// A connection the game closes is gone as a refused one is.
void CEndpoint::CloseConnection(int connection) { GRefused.insert(connection); }

void CEndpoint::MarkJoined(int) {}

size_t CEndpoint::QueuedBytes() const { return 0; }

int CEndpoint::SilentMs(int) const { return -1; }

void CEndpoint::SetJoinTimeout(unsigned) {}

std::vector<std::string> LocalAddresses() { return {"127.0.0.1"}; }
