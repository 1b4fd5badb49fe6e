// Round trip of one ship state (49 bytes) over 127.0.0.1, three ways in the same run:
//   - through two CEndpoints, with their service threads, as the game sends it;
//   - through bare ENet, both hosts pumped in a tight loop on this thread (the reference);
//   - through a plain UDP socket pair (the floor).
// NetRoundTripMedians samples all three in turns and reports the medians in microseconds and the ratio
// endpoint / bare ENet (goal: at most 1.5).
#include <benchmark/benchmark.h>

#include <enet/enet.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "net/messages.h"
#include "platform/endpoint.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<unsigned char>& ShipBytes()
{
    static const std::vector<unsigned char> bytes = [] {
        SShipState s;
        s.index = 1; s.x = 7; s.y = 7; s.gold = 1234;
        return Encode(s);
    }();
    return bytes;
}

// Two endpoints, connected once for the whole program.
class CEndpointPair {
public:
    CEndpointPair()
    {
        server_.reset(CEndpoint::StartServer(47190, 4));
        if (server_)
            client_.reset(CEndpoint::Connect("127.0.0.1", 47190, 0));
        ok_ = client_ && Await(*client_, ID_CONNECTION_REQUEST_ACCEPTED) &&
              Await(*server_, ID_NEW_INCOMING_CONNECTION);
    }
    bool Ok() const { return ok_; }

    void RoundTrip()
    {
        const std::vector<unsigned char>& b = ShipBytes();
        client_->Send(b.data(), b.size(), HIGH_PRIORITY, RELIABLE, 0, UNASSIGNED_PLAYER_ID, true);
        SPacket* p;
        // Waiting receivers let other threads run: on a machine with few cores the endpoints' own service
        // threads need the processor to deliver what is waited for.
        while (!(p = server_->Receive()))
            std::this_thread::yield();
        server_->Send(p->data.data(), p->length(), HIGH_PRIORITY, RELIABLE, 0, p->connection, false);
        server_->DeallocatePacket(p);
        while (!(p = client_->Receive()))
            std::this_thread::yield();
        client_->DeallocatePacket(p);
    }

private:
    static bool Await(CEndpoint& e, unsigned char id)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < deadline) {
            if (SPacket* p = e.Receive()) {
                bool found = p->data[0] == id;
                e.DeallocatePacket(p);
                if (found)
                    return true;
            }
        }
        return false;
    }

    std::unique_ptr<CEndpoint> server_, client_;
    bool ok_ = false;
};

// Two bare ENet hosts serviced by this thread alone.
class CEnetPair {
public:
    CEnetPair()
    {
        enet_initialize();
        ENetAddress at;
        at.host = ENET_HOST_ANY;
        at.port = 47192;
        server_ = enet_host_create(&at, 1, 1, 0, 0);
        client_ = enet_host_create(nullptr, 1, 1, 0, 0);
        if (!server_ || !client_)
            return;
        enet_address_set_host(&at, "127.0.0.1");
        peer_ = enet_host_connect(client_, &at, 1, 0);
        bool clientUp = false, serverUp = false;
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!(clientUp && serverUp) && Clock::now() < deadline) {
            ENetEvent e;
            if (enet_host_service(client_, &e, 1) > 0 && e.type == ENET_EVENT_TYPE_CONNECT)
                clientUp = true;
            if (enet_host_service(server_, &e, 1) > 0 && e.type == ENET_EVENT_TYPE_CONNECT) {
                serverUp = true;
                serverPeer_ = e.peer;
            }
        }
        ok_ = clientUp && serverUp;
    }
    ~CEnetPair()
    {
        if (client_)
            enet_host_destroy(client_);
        if (server_)
            enet_host_destroy(server_);
        enet_deinitialize();
    }
    bool Ok() const { return ok_; }

    void RoundTrip()
    {
        const std::vector<unsigned char>& b = ShipBytes();
        enet_peer_send(peer_, 0, enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE));
        ENetPacket* got = Pump(client_, server_);
        enet_peer_send(serverPeer_, 0, enet_packet_create(got->data, got->dataLength, ENET_PACKET_FLAG_RELIABLE));
        enet_packet_destroy(got);
        enet_packet_destroy(Pump(server_, client_));
    }

private:
    // Services both hosts until `to` receives a packet; the sender is serviced too so that its sends and
    // acknowledgements go out.
    static ENetPacket* Pump(ENetHost* from, ENetHost* to)
    {
        for (;;) {
            ENetEvent e;
            enet_host_service(from, &e, 0);
            if (enet_host_service(to, &e, 0) > 0 && e.type == ENET_EVENT_TYPE_RECEIVE)
                return e.packet;
        }
    }

    ENetHost* server_ = nullptr;
    ENetHost* client_ = nullptr;
    ENetPeer* peer_ = nullptr;
    ENetPeer* serverPeer_ = nullptr;
    bool ok_ = false;
};

// Two plain UDP sockets, blocking.
class CUdpPair {
public:
    CUdpPair()
    {
        a_ = Open();
        b_ = Open();
        if (a_ < 0 || b_ < 0)
            return;
        socklen_t size = sizeof addrA_;
        getsockname(a_, reinterpret_cast<sockaddr*>(&addrA_), &size);
        size = sizeof addrB_;
        getsockname(b_, reinterpret_cast<sockaddr*>(&addrB_), &size);
    }
    ~CUdpPair()
    {
        if (a_ >= 0)
            close(a_);
        if (b_ >= 0)
            close(b_);
    }
    bool Ok() const { return a_ >= 0 && b_ >= 0; }

    void RoundTrip()
    {
        const std::vector<unsigned char>& b = ShipBytes();
        unsigned char buffer[256];
        sendto(a_, b.data(), b.size(), 0, reinterpret_cast<sockaddr*>(&addrB_), sizeof addrB_);
        ssize_t n = recv(b_, buffer, sizeof buffer, 0);
        sendto(b_, buffer, n, 0, reinterpret_cast<sockaddr*>(&addrA_), sizeof addrA_);
        recv(a_, buffer, sizeof buffer, 0);
    }

private:
    static int Open()
    {
        int s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
            close(s);
            s = -1;
        }
        return s;
    }

    int a_ = -1, b_ = -1;
    sockaddr_in addrA_{}, addrB_{};
};

CEndpointPair& Endpoints()
{
    static CEndpointPair pair;
    return pair;
}

CEnetPair& Enet()
{
    static CEnetPair pair;
    return pair;
}

CUdpPair& Udp()
{
    static CUdpPair pair;
    return pair;
}

template <class TPair> void RoundTrips(benchmark::State& state, TPair& pair)
{
    if (!pair.Ok()) {
        state.SkipWithError("could not connect over 127.0.0.1 (port 47190 or 47192 taken?)");
        return;
    }
    for (auto _ : state)
        pair.RoundTrip();
}

void NetRoundTripEndpoint(benchmark::State& state) { RoundTrips(state, Endpoints()); }
void NetRoundTripBareEnet(benchmark::State& state) { RoundTrips(state, Enet()); }
void NetRoundTripUdp(benchmark::State& state) { RoundTrips(state, Udp()); }

template <class TPair> double Microseconds(TPair& pair)
{
    const auto start = Clock::now();
    pair.RoundTrip();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double Median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

// Each iteration takes a block of round trips of each kind in turn, so that all three see the same machine.
void NetRoundTripMedians(benchmark::State& state)
{
    constexpr int Block = 50;
    if (!Endpoints().Ok() || !Enet().Ok() || !Udp().Ok()) {
        state.SkipWithError("could not connect over 127.0.0.1 (port 47190 or 47192 taken?)");
        return;
    }
    std::vector<double> endpoint, enet, udp;
    for (auto _ : state) {
        for (int i = 0; i < Block; ++i)
            endpoint.push_back(Microseconds(Endpoints()));
        for (int i = 0; i < Block; ++i)
            enet.push_back(Microseconds(Enet()));
        for (int i = 0; i < Block; ++i)
            udp.push_back(Microseconds(Udp()));
    }
    const double e = Median(endpoint), b = Median(enet), u = Median(udp);
    state.counters["endpoint_us"] = e;
    state.counters["bare_enet_us"] = b;
    state.counters["udp_us"] = u;
    state.counters["ratio_endpoint_enet"] = b > 0 ? e / b : 0;
}

} // namespace

BENCHMARK(NetRoundTripEndpoint)->Unit(benchmark::kMicrosecond);
BENCHMARK(NetRoundTripBareEnet)->Unit(benchmark::kMicrosecond);
BENCHMARK(NetRoundTripUdp)->Unit(benchmark::kMicrosecond);
BENCHMARK(NetRoundTripMedians)->Iterations(40)->Unit(benchmark::kMicrosecond);
