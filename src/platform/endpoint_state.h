// The inside of an endpoint, shared by the files that make it up: the record that the game thread and the
// service thread share, and the service thread's own part of it. Only the endpoint's own files include this.
//
// The files by subject:
//   endpoint_calls.cpp      the game thread's side: starting, queueing messages and orders, taking packets
//   endpoint_service.cpp    the service thread: its loop, sending, receiving, timeouts, closing down
//   endpoint_admission.cpp  taking clients in, the welcome, what a client may send, closing connections
//   endpoint_query.cpp      what is seen of every datagram first: the answer to searches, when each connection
//                           was last heard from; this machine's addresses
//   endpoint_probe.cpp      a bare connection for tests that break the rules
#pragma once

#include <enet/enet.h>
#include <enet/time.h>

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
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace endpoint_detail {

using Clock = std::chrono::steady_clock;

// The game's hundred client ports; a taken one is passed over for the next within them.
constexpr unsigned FirstClientPort = 60001;
constexpr unsigned LastClientPort = 60100;

// Why a connection was closed, as the other side learns it. A connection that simply stops answering is
// reported by ENet with reason 0, so 0 is never sent.
constexpr enet_uint32 ReasonLeaving = 1;       // the endpoint ends on purpose
constexpr enet_uint32 ReasonGameFull = 2;
constexpr enet_uint32 ReasonNameTaken = 3;
constexpr enet_uint32 ReasonOtherVersion = 4;
constexpr enet_uint32 ReasonClosed = 5;        // the host closed this one connection; the host goes on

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
// The longest wait before ENet sends an unanswered message again. ENet doubles the wait after every try without
// end, so after an outage of half a minute its next try could be as far away, and the game would stand still
// long after the air cleared; with this cap what is outstanding goes again within a second of it. The
// connection still ends only after its whole limit without an answer.
constexpr enet_uint32 MaxResendWaitMs = 1000;
// How long closing an endpoint waits for the others to confirm.
constexpr int ShutdownWaitMs = 1500;
// How often the service thread looks for connections to close (not joined in time, half made, turned away
// and not answering).
constexpr auto HousekeepingEvery = std::chrono::milliseconds(50);
// How long after a connection was made a copy of its connection attempt may still arrive (sent again before the
// host's answer came, and held up on the way).
constexpr auto LateAttemptCopies = std::chrono::seconds(2);

// Data that ENet may hold back for one connection until what is missing before it arrives (a lost datagram's
// resend), so that loss never makes ENet throw away what an honest peer sent.
constexpr size_t MaxWaitingBytes = 64 * 1024;
// How old the host's list of its own networks may grow before a query makes it read them again (an interface
// can get a new address while a game is hosted).
constexpr auto NetworksMaxAge = std::chrono::seconds(2);
// How many asking addresses the host remembers for their answers' limit; more than can be answered in a
// second in all, so that every address answered within the last second is remembered.
constexpr size_t RememberedAskers = 2 * CEndpoint::MaxQueryAnswersPerSecond;

// ENet is started with the first endpoint and stopped with the last.
bool AcquireEnet();
void ReleaseEnet();

// What the game thread queues for the service thread, in order.
enum class EOutgoing { Message, Refuse, Close, MarkJoined };

struct SOutgoing {
    EOutgoing kind = EOutgoing::Message;
    std::vector<unsigned char> data;   // a message's bytes
    int target = UNASSIGNED_PLAYER_ID;
    bool broadcast = false;
    enet_uint32 reason = 0;            // a refusal's reason
};

// The reason a refused client is told, for the notification it is to see; 0 for none.
enet_uint32 RefusalReason(unsigned char why);

// What a client tells its game when its connection to the host ends with `reason` (0: the host stopped
// answering), before or after the host's welcome.
unsigned char ClientNotice(enet_uint32 reason, bool welcomed);

// An ENet address as dotted text; empty when it cannot be written.
std::string AddressText(const ENetAddress& address);

// Game messages from one connection that wait in the receive queue.
struct SQueued {
    size_t packets = 0;
    size_t bytes = 0;
};

// The service thread's record of one connection of ours.
struct SLink {
    ENetPeer* peer = nullptr;
    bool joined = false;
    Clock::time_point welcomed;
    // The host's limit on how fast a client may send: tokens that refill with time, one spent per message.
    double tokens = 0;
    Clock::time_point refilled;
    int dropped = 0;
    // When a datagram from it was last noted for SilentMs.
    Clock::time_point heard;
};

// The last answers to queries that went to one address, oldest first from `next` on.
struct SAsker {
    std::array<Clock::time_point, CEndpoint::MaxQueryAnswersPerSource> times{};
    size_t next = 0;
};

} // namespace endpoint_detail

struct CEndpoint::SState {
    using Clock = endpoint_detail::Clock;

    bool server = false;
    int maxClients = 0;
    unsigned version = 0;
    unsigned char joinMessage = 0;
    unsigned short localPort = 0;
    std::string hostName;          // a client's host, looked up on the service thread
    unsigned short hostPort = 0;
    ENetHost* host = nullptr;
    int wakeRead = -1, wakeWrite = -1;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::atomic<unsigned> timeoutMs{0};
    std::atomic<unsigned> joinTimeoutMs{0};
    // Lets each side skip work that is not needed: the game thread writes to the wake pipe only while the
    // service thread sleeps, and looks into the queue only when something is in it.
    std::atomic<bool> sleeping{false};
    std::atomic<bool> sendPending{false};
    std::atomic<size_t> incomingCount{0};

    // Shared between the game thread and the service thread.
    mutable std::mutex mutex;
    std::deque<std::unique_ptr<SPacket>> incoming;
    std::map<int, endpoint_detail::SQueued> queued;   // per connection, what of `incoming` is its
    size_t queuedBytes = 0;
    // Connections the game ended with Refuse or CloseConnection that the service thread has not closed yet;
    // nothing of theirs goes into `incoming`.
    std::set<int> ended;
    std::vector<endpoint_detail::SOutgoing> outgoing;
    std::map<int, std::string> addresses;
    std::map<int, Clock::time_point> heard;   // when the last datagram came from each connection
    QueryAnswer queryAnswer;
    std::atomic<QueryTest> isQuery{nullptr};

    // The service thread's own.
    std::map<int, endpoint_detail::SLink> links;
    int nextConnection = 0;
    bool welcomed = false;
    unsigned appliedTimeout = 0;
    Clock::time_point lastHousekeeping;
    // Since when each ENet peer has been in use without being one of our connections (index as in ENet's table).
    std::vector<Clock::time_point> unownedSince;
    std::vector<SLocalNetwork> networks;
    Clock::time_point networksRead;
    bool networksKnown = false;
    // When the last answers to queries went, oldest first from nextAnswer on; and the same per asking address.
    std::array<Clock::time_point, MaxQueryAnswersPerSecond> answerTimes{};
    size_t nextAnswer = 0;
    std::map<uint32_t, endpoint_detail::SAsker> askers;

    // Called on the game thread: queue an order for the service thread, and end a connection for the game.
    void Queue(endpoint_detail::SOutgoing order);
    void EndForGame(endpoint_detail::EOutgoing kind, int connection, enet_uint32 reason);

    // The endpoint that the current thread services; ENet's intercept hook knows only the ENet host.
    static thread_local SState* serviced;
    static int ENET_CALLBACK Intercept(ENetHost* enetHost, ENetEvent* event);
    void NoteHeard(const ENetAddress& from);
    bool AnswerQuery();
    bool MayAnswer(uint32_t asker, Clock::time_point now);
    bool SenderOnOwnNetwork(uint32_t sender);

    ~SState();
    void Run();
    bool Pump();
    void Wait(int milliseconds);
    void Wake();
    // How a received packet fared on its way into the queue.
    enum class EPush { Queued, Ended, Overfull };
    EPush Push(std::unique_ptr<SPacket> packet);
    void Notify(unsigned char id, int connection);
    void Purge(int connection);
    bool StartConnecting();
    bool SendQueued();
    void SendMessage(const endpoint_detail::SOutgoing& message);
    void SendTo(const std::vector<ENetPeer*>& targets, const std::vector<unsigned char>& data);
    void ApplyTimeout();
    void ApplyTimeoutTo(ENetPeer* peer);
    void Handle(const ENetEvent& event);
    void Register(int connection, ENetPeer* peer);
    int ConnectionOf(const ENetPeer* peer) const;
    void OnReceive(ENetPeer* peer, const ENetPacket* packet);
    void OnDisconnect(ENetPeer* peer, enet_uint32 reason);
    void Forget(int connection, ENetPeer* peer);
    void CapResendWaits();
    bool AnyPeerActive() const;
    void Shutdown();

    // Admission and refusal.
    void Admit(ENetPeer* peer, enet_uint32 version);
    bool HasRoom(const ENetAddress& from) const;
    void CheckWelcome(const unsigned char* bytes, size_t length);
    bool Admissible(int connection, endpoint_detail::SLink& link, const unsigned char* bytes, size_t length);
    void Drop(int connection, enet_uint32 reason, bool quietly = false);
    void CloseForGame(int connection, enet_uint32 reason);
    void CloseAsLost(int connection, bool quietly = false);
    void ReplaceOldConnection(const ENetAddress& from, enet_uint32 connectId);
    void Housekeeping(Clock::time_point now);
};
