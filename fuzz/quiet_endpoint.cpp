#include "quiet_endpoint.h"

#include "platform/endpoint.h"

namespace {

std::vector<SSentMessage> GSent;

} // namespace

struct CEndpoint::SState {
    bool server = false;
    unsigned short localPort = 0;
};

const std::vector<SSentMessage>& SentMessages() { return GSent; }

void ClearSentMessages() { GSent.clear(); }

CEndpoint::CEndpoint(std::unique_ptr<SState> state) : state_(std::move(state)) {}

CEndpoint::~CEndpoint() = default;

CEndpoint* CEndpoint::StartServer(unsigned short port, int maxClients)
{
    if (maxClients < 1)
        return nullptr;
    auto state = std::make_unique<SState>();
    state->server = true;
    state->localPort = port;
    return Launch(std::move(state));
}

CEndpoint* CEndpoint::Connect(const std::string&, unsigned short, unsigned short clientPort)
{
    auto state = std::make_unique<SState>();
    state->localPort = clientPort;
    return Launch(std::move(state));
}

CEndpoint* CEndpoint::Launch(std::unique_ptr<SState> state)
{
    return new CEndpoint(std::move(state));
}

SPacket* CEndpoint::Receive() { return nullptr; }

void CEndpoint::DeallocatePacket(SPacket* packet) { delete packet; }

// The same refusals as the real endpoint's Send.
bool CEndpoint::Send(const unsigned char* data, size_t length, int, int, int, int target, bool broadcast)
{
    if (!data || length == 0 || length > MaxPacketBytes || data[0] < ID_FIRST_GAME_MESSAGE)
        return false;
    GSent.push_back(SSentMessage{std::vector<unsigned char>(data, data + length), target, broadcast});
    return true;
}

bool CEndpoint::IsServer() const { return state_->server; }

unsigned short CEndpoint::LocalPort() const { return state_->localPort; }

std::string CEndpoint::PeerAddress(int) const { return std::string(); }

void CEndpoint::SetTimeout(unsigned) {}

std::vector<std::string> LocalAddresses() { return {"127.0.0.1"}; }
