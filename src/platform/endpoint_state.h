// The inside of an endpoint, shared by the files that make it up: the record that the game thread and the
// service thread share, and the service thread's own part of it. Only the endpoint's own files include this.
//
// The files by subject:
//   endpoint.cpp            the game thread's side: starting, queueing, taking packets
//   endpoint_service.cpp    the service thread: its loop, sending, receiving, timeouts, closing down
//   endpoint_admission.cpp  taking clients in, the welcome, turning clients away
//   endpoint_query.cpp      the answer to a joiner's search for games, and this machine's addresses
#pragma once

#include <enet/enet.h>

#include "platform/datagram.h"
#include "platform/endpoint.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace endpoint_detail {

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

// ENet is started with the first endpoint and stopped with the last.
bool AcquireEnet();
void ReleaseEnet();

struct SOutgoing {
    std::vector<unsigned char> data;
    int target;
    bool broadcast;
    enet_uint32 refusal = 0;   // not a message: close the connection `target` with this reason
};

// The reason a refused client is told, for the notification it is to see; 0 for none.
enet_uint32 RefusalReason(unsigned char why);

// An ENet address as dotted text; empty when it cannot be written.
std::string AddressText(const ENetAddress& address);

} // namespace endpoint_detail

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
    std::vector<endpoint_detail::SOutgoing> outgoing;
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
