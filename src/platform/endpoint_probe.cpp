// A bare ENet connection of a test's own, serviced only inside its calls.
#include "platform/endpoint_probe.h"

#include "platform/endpoint_state.h"

using namespace endpoint_detail;

// Everything the probe owns. It lives as long as the CRawPeer that holds it, and only the calls of
// that CRawPeer touch it.
struct CRawPeer::SState {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool welcomed = false;
    bool closed = false;
    unsigned char notice = 0;
    std::vector<std::vector<unsigned char>> received;

    // Every return in Connect after the state exists comes through here, so each AcquireEnet that
    // got this far is balanced by one ReleaseEnet.
    ~SState()
    {
        if (host)
            enet_host_destroy(host);
        ReleaseEnet();
    }

    void Handle(const ENetEvent& event)
    {
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            const unsigned char* bytes = event.packet->data;
            const size_t length = event.packet->dataLength;
            // Only the first 5-byte packet that starts with Welcome counts as the welcome. A later
            // one is kept as a game message, and empty packets are dropped.
            if (!welcomed && length == WelcomeBytes && bytes[0] == Welcome)
                welcomed = true;
            else if (length > 0)
                received.emplace_back(bytes, bytes + length);
            enet_packet_destroy(event.packet);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            closed = true;
            // Uses `welcomed` as it is when the close arrives. A close with no named refusal
            // before the welcome therefore reports a failed attempt.
            notice = ClientNotice(event.data, welcomed);
            // ENet is done with this peer after a disconnect, so the destructor and Send must not
            // touch it.
            peer = nullptr;
        }
    }

    // Services for up to `milliseconds`, or until `done` holds.
    template <class Done> void ServiceUntil(int milliseconds, Done done)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
        // `done` is checked before any servicing, so a condition that already holds returns at
        // once, and 0 ms services nothing.
        while (!done() && Clock::now() < end) {
            ENetEvent event;
            // Each service waits at most 1 ms, so the deadline is overrun by about that much.
            if (enet_host_service(host, &event, 1) > 0)
                Handle(event);
        }
    }
};

CRawPeer::CRawPeer(std::unique_ptr<SState> state) : state_(std::move(state)) {}

CRawPeer::~CRawPeer()
{
    // Reset, not disconnect: the host hears nothing and has to notice the silence.
    if (state_->peer)
        enet_peer_reset(state_->peer);
}

CRawPeer* CRawPeer::Connect(unsigned short hostPort, unsigned version, const std::string& localAddress,
                            int milliseconds)
{
    if (!AcquireEnet())
        return nullptr;
    auto state = std::make_unique<SState>();
    ENetAddress local;
    local.port = 0;
    if (enet_address_set_host_ip(&local, localAddress.c_str()) != 0)
        return nullptr;
    // Port 0 above lets the system pick the port. The host keeps the bound address, which
    // LocalPort reads.
    state->host = enet_host_create(&local, 1, 1, 0, 0);
    ENetAddress to;
    to.port = hostPort;
    if (!state->host || enet_address_set_host_ip(&to, "127.0.0.1") != 0)
        return nullptr;
    // The version travels as the connect's data, where the host reads it.
    state->peer = enet_host_connect(state->host, &to, 1, version);
    if (!state->peer)
        return nullptr;
    SState& s = *state;
    // Returns the probe even if it was refused or timed out; the caller asks Welcomed or Closed.
    s.ServiceUntil(milliseconds, [&s] { return s.welcomed || s.closed; });
    return new CRawPeer(std::move(state));
}

void CRawPeer::Send(const std::vector<std::vector<unsigned char>>& packets, bool reliable)
{
    if (!state_->peer)
        return;
    const enet_uint32 flags = reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
    for (const auto& bytes : packets) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
        // A packet that no peer took is still ours to free.
        if (packet && enet_peer_send(state_->peer, 0, packet) != 0)
            enet_packet_destroy(packet);
    }
    // Flushing now puts everything queued above into as few datagrams as possible before the next
    // service.
    enet_host_flush(state_->host);
}

void CRawPeer::Service(int milliseconds)
{
    state_->ServiceUntil(milliseconds, [] { return false; });
}

bool CRawPeer::WaitClosed(int milliseconds)
{
    SState& s = *state_;
    s.ServiceUntil(milliseconds, [&s] { return s.closed; });
    return s.closed;
}

bool CRawPeer::WaitReceived(size_t count, int milliseconds)
{
    SState& s = *state_;
    s.ServiceUntil(milliseconds, [&s, count] { return s.received.size() >= count; });
    return s.received.size() >= count;
}

unsigned short CRawPeer::LocalPort() const { return state_->host->address.port; }

// `welcomed` stays true after a close, so the close is checked as well.
bool CRawPeer::Welcomed() const { return state_->welcomed && !state_->closed; }

bool CRawPeer::Closed() const { return state_->closed; }

unsigned char CRawPeer::Notice() const { return state_->notice; }

const std::vector<std::vector<unsigned char>>& CRawPeer::Received() const { return state_->received; }
