// Network endpoints: the host that players join, and a joining player's connection to it.
//
// A packet is a run of bytes whose first byte is its identifier. Identifiers from 72 up are the game's own
// messages; identifiers below 72 are notifications that the endpoint itself hands out about its connections
// (accepted, refused, lost...). Packets with such identifiers are never taken from the wire, so nobody on the
// network can fake a notification.
//
// Each endpoint keeps itself alive on its own service thread: it sends what the game queued, receives what
// arrives into a queue, and keeps the connections going while the game sits in a modal screen. The game thread
// only queues with Send and takes packets with Receive; nothing of the game is touched by the service thread.
//
// Connections are named by a connection number of our own. On the host, every accepted client gets the next
// number, 0, 1, 2 and so on, never reused while the host runs, so a message meant for a player who has left can
// never reach somebody who joined later. On a client, connection 0 is the host.
//
// All game messages travel reliably on one channel and arrive in the order they were sent.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// Delivery settings, in the game's vocabulary. Every message is delivered reliably and in order whatever
// is asked; the values are kept so that the game's messages can say what they need.
constexpr int HIGH_PRIORITY = 1;
constexpr int RELIABLE = 2;
constexpr int RELIABLE_ORDERED = 3;
// As a Send target on the host: with broadcast, nobody is left out.
constexpr int UNASSIGNED_PLAYER_ID = -1;

// Notifications, handed out as one-byte packets by Receive.
constexpr unsigned char ID_CONNECTION_REQUEST_ACCEPTED = 16;   // client: the host took us in
constexpr unsigned char ID_NEW_INCOMING_CONNECTION = 17;       // host: a client was taken in
constexpr unsigned char ID_CONNECTION_ATTEMPT_FAILED = 18;     // client: no host answered, or no such address
constexpr unsigned char ID_NO_FREE_INCOMING_CONNECTIONS = 19;  // client: the host answered that the game is full
constexpr unsigned char ID_DISCONNECTION_NOTIFICATION = 20;    // the other side closed the connection
constexpr unsigned char ID_CONNECTION_LOST = 21;               // the other side stopped answering
constexpr unsigned char ID_NAME_TAKEN = 22;                    // client: a player of its name is playing
constexpr unsigned char ID_INCOMPATIBLE_PROTOCOL_VERSION = 23; // client: the host speaks another version
// The first identifier of the game's own messages; lower ones belong to the endpoint.
constexpr unsigned char ID_FIRST_GAME_MESSAGE = 72;

// The largest packet either side sends or accepts. No game message comes near it, and a bad peer cannot make
// anybody buffer more.
constexpr size_t MaxPacketBytes = 65536;

struct SPacket {
    int connection = 0;                 // where it came from (on a client always 0, the host)
    std::vector<unsigned char> data;    // data[0] is the identifier
    size_t length() const { return data.size(); }
};

class CEndpoint {
public:
    // Listens on every local address at this UDP port and takes in at most maxClients clients at a time.
    // A further client is turned away at once with the game-full answer, and a client whose version differs
    // from `version` with the other-version answer. Null when the port cannot be bound.
    static CEndpoint* StartServer(unsigned short port, int maxClients, unsigned version = 0);

    // Binds this machine's own port and starts connecting to `host`, a name or a dotted address, at hostPort.
    // The own port is the given one or, when that is taken, the next free one up to 60100; for one of the
    // game's client ports, 60001 to 60100, the search then goes on from 60001. 0 lets the system choose.
    // Returns at once; the outcome arrives later as ID_CONNECTION_REQUEST_ACCEPTED,
    // ID_NO_FREE_INCOMING_CONNECTIONS or ID_CONNECTION_ATTEMPT_FAILED (after some seven seconds without an
    // answer). A name is looked up on the service thread so that a slow name server never holds up the game; an
    // address that cannot be looked up ends as ID_CONNECTION_ATTEMPT_FAILED. The connection request carries
    // `version`; a host of another version ends the attempt as ID_INCOMPATIBLE_PROTOCOL_VERSION, whichever
    // side notices. Null only when no local port could be bound.
    static CEndpoint* Connect(const std::string& host, unsigned short hostPort, unsigned short clientPort,
                              unsigned version = 0);

    // Closes every connection gracefully: what is queued is still delivered, then the others are told. Waits
    // up to about a second and a half for them to confirm.
    ~CEndpoint();

    CEndpoint(const CEndpoint&) = delete;
    CEndpoint& operator=(const CEndpoint&) = delete;

    // The next received packet, or null. Hand it back with DeallocatePacket.
    SPacket* Receive();
    void DeallocatePacket(SPacket* packet);

    // Queues a message; the service thread sends it. On a client it goes to the host (target and broadcast do
    // not matter). On the host: with broadcast, to every client except `target` (UNASSIGNED_PLAYER_ID leaves
    // nobody out); without, to the connection `target` alone. Priority, reliability and channel are accepted
    // for the game's vocabulary; everything goes reliably and in order. Returns false, sending nothing, for an
    // empty message, one larger than MaxPacketBytes, or one whose identifier is below ID_FIRST_GAME_MESSAGE.
    // A client drops what it sends before the host has accepted it, like a host what it sends to nobody.
    bool Send(const unsigned char* data, size_t length, int priority, int reliability, int channel, int target,
              bool broadcast);

    // The host closes the connection of a client it turns away; what is still queued for that client is
    // thrown away, and the client learns why at once, as the notification `why`:
    // ID_NO_FREE_INCOMING_CONNECTIONS, ID_NAME_TAKEN or ID_INCOMPATIBLE_PROTOCOL_VERSION. The host itself gets
    // no notification for it, and nothing more from that client. Returns false, doing nothing, on a client or
    // for any other identifier.
    bool Refuse(int connection, unsigned char why);

    bool IsServer() const;
    // The UDP port this endpoint is bound to.
    unsigned short LocalPort() const;
    // The dotted address of a connection, or empty when there is no such connection.
    std::string PeerAddress(int connection) const;

    // How long a connection may stay silent before it counts as lost, and how long a connection attempt may
    // go unanswered, in milliseconds. 0 restores the defaults: about seven seconds for an attempt, and 5 to 8
    // seconds (depending on how the resends went) for a connection, so that a player whose machine vanished is
    // noticed well within ten seconds. Applies to current and later ones.
    void SetTimeout(unsigned milliseconds);

    // A host's answer to datagrams that are not ENet's, such as a joiner's search for games. Every datagram that
    // `isQuery` accepts is kept from ENet; while an answer is set, such a datagram from a sender on one of this
    // machine's own networks or loopback gets `answer` back from the endpoint's own port, at most
    // MaxQueryAnswersPerSecond times a second in all. `isQuery` runs on the service thread and must look at
    // nothing but the bytes it is given. An empty answer stops the answers.
    using QueryTest = bool (*)(const unsigned char* data, size_t length);
    void SetQueryAnswer(QueryTest isQuery, const std::vector<unsigned char>& answer);
    static constexpr int MaxQueryAnswersPerSecond = 20;

private:
    struct SState;
    explicit CEndpoint(std::unique_ptr<SState> state);
    static CEndpoint* Launch(std::unique_ptr<SState> state);
    std::unique_ptr<SState> state_;
};

// This machine's IPv4 addresses that others on the network can reach, as dotted text, for "Hosting on ...".
// "127.0.0.1" when the machine has no other.
std::vector<std::string> LocalAddresses();
