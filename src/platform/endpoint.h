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
//
// How a connection ends, as the game learns it. On the host, every connection that was reported with
// ID_NEW_INCOMING_CONNECTION ends with exactly one notification for it:
//   ID_DISCONNECTION_NOTIFICATION  the client left on purpose;
//   ID_CONNECTION_LOST             it stopped answering for LostAfterMs, or the host's endpoint closed it: it did
//                                  not join within JoinWithinMs, it sent faster than MessagesPerSecond for long,
//                                  it filled its part of the receive queue, or a new connection came from its very
//                                  address and port (its machine's game started again there);
//   nothing                        the game itself ended it with Refuse or CloseConnection.
// On a client, once ID_CONNECTION_REQUEST_ACCEPTED came:
//   ID_DISCONNECTION_NOTIFICATION  the host ended on purpose (its endpoint was closed): there is no host to go
//                                  back to;
//   ID_CONNECTION_LOST             the host stopped answering, or it closed this one connection (not joined in
//                                  time, too much sent, replaced by a newer connection): joining again may work;
//   ID_NAME_TAKEN, ID_NO_FREE_INCOMING_CONNECTIONS, ID_INCOMPATIBLE_PROTOCOL_VERSION: the host refused the join.
// Before the acceptance a client gets ID_CONNECTION_ATTEMPT_FAILED, ID_NO_FREE_INCOMING_CONNECTIONS or
// ID_INCOMPATIBLE_PROTOCOL_VERSION instead.
#pragma once

#include <cstddef>
#include <functional>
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
constexpr unsigned char ID_DISCONNECTION_NOTIFICATION = 20;    // the other side ended on purpose
constexpr unsigned char ID_CONNECTION_LOST = 21;               // the other side stopped answering, or was closed
constexpr unsigned char ID_NAME_TAKEN = 22;                    // client: a player of its name is playing
constexpr unsigned char ID_INCOMPATIBLE_PROTOCOL_VERSION = 23; // client: the host speaks another version
// The first identifier of the game's own messages; lower ones belong to the endpoint.
constexpr unsigned char ID_FIRST_GAME_MESSAGE = 72;

// The largest packet either side sends or accepts; a larger one that arrives is thrown away unread. The game's
// largest message is 49 bytes and a name at most 32, so this leaves room while nobody can make anybody buffer
// much.
constexpr size_t MaxPacketBytes = 512;

struct SPacket {
    int connection = 0;                 // where it came from (on a client always 0, the host)
    std::vector<unsigned char> data;    // data[0] is the identifier
    size_t length() const { return data.size(); }
};

class CEndpoint {
public:
    // ---- Limits ----
    // A connection counts as lost after this long without a word from the other side; as long as anything is
    // answered it stays, so a Wi-Fi outage of up to this long drops nobody. What was sent during an outage goes
    // out again at least once a second (ENet alone would wait twice as long before each try), so play goes on
    // within about a second of the air clearing. The game decides for itself, from SilentMs, when a silent
    // player's turn is passed; that time is much shorter.
    static constexpr unsigned LostAfterMs = 30000;
    // A host closes a connection that has not been marked joined this long after its welcome (see MarkJoined).
    static constexpr unsigned JoinWithinMs = 10000;
    // ENet connections a host can hold at once, whatever the game's maxClients: connections that never join
    // and half-made connection attempts cannot fill it, since both are closed after JoinWithinMs.
    static constexpr int PeerSlots = 64;
    // What one client connection may have waiting in a host's receive queue, in packets and in bytes; a client
    // that passes either is closed (ID_CONNECTION_LOST) and what it had queued is thrown away. An honest client
    // sends a few messages a turn.
    static constexpr size_t MaxQueuedPackets = 256;
    static constexpr size_t MaxQueuedBytes = 16 * 1024;
    // The same on a client for what its host sent: more, since a client in a long modal screen gathers every
    // other player's turns.
    static constexpr size_t MaxQueuedPacketsFromHost = 4096;
    static constexpr size_t MaxQueuedBytesFromHost = 256 * 1024;
    // How fast a host takes messages from one client: MessageBurst at once, then MessagesPerSecond. What comes
    // faster is thrown away, and a client that has had MaxDroppedMessages thrown away is closed as a flood. A
    // person sends a few messages a second, and even the fastest automatic player well below this.
    static constexpr int MessagesPerSecond = 100;
    static constexpr int MessageBurst = 200;
    static constexpr int MaxDroppedMessages = 200;
    // Answers to searches for games: at most so many a second in all, and so many to any one asking address.
    static constexpr int MaxQueryAnswersPerSecond = 20;
    static constexpr int MaxQueryAnswersPerSource = 4;

    // Listens on every local address at this UDP port. A client whose version differs from `version` is turned
    // away at once with the other-version answer.
    // With a `joinMessage` (a game message identifier), a connection is only a candidate until the game calls
    // MarkJoined for it: until then the host takes nothing from it but messages with that identifier, leaves it
    // out of broadcasts, and closes it after JoinWithinMs. Such candidates do not count as clients: a client is
    // turned away at once with the game-full answer only when maxClients connections have joined, and even then
    // not when it comes from the address of a joined one (it may be that player's machine coming back; the game
    // decides at its join). Without one (0), every connection counts as joined as soon as it is welcomed, and at
    // most maxClients are taken in.
    // Null when the port cannot be bound.
    static CEndpoint* StartServer(unsigned short port, int maxClients, unsigned version, unsigned char joinMessage);
    static CEndpoint* StartServer(unsigned short port, int maxClients, unsigned version = 0);

    // Binds this machine's own port and starts connecting to `host`, a name or a dotted address, at hostPort.
    // The own port is the given one or, when that is taken, the next free one up to 60100; for one of the
    // game's client ports, 60001 to 60100, the search then goes on from 60001. 0 lets the system choose.
    // Returns at once; the outcome arrives later as ID_CONNECTION_REQUEST_ACCEPTED,
    // ID_NO_FREE_INCOMING_CONNECTIONS or ID_CONNECTION_ATTEMPT_FAILED (after some five seconds without an
    // answer). A name is looked up on the service thread so that a slow name server never holds up the game; an
    // address that cannot be looked up ends as ID_CONNECTION_ATTEMPT_FAILED. The connection request carries
    // `version`; a host of another version ends the attempt as ID_INCOMPATIBLE_PROTOCOL_VERSION, whichever
    // side notices. Null only when no local port could be bound.
    // `localAddress`, when given, is the dotted address of this machine that the connection leaves from (tests use
    // a second loopback address to stand for a second machine); by default the system chooses.
    static CEndpoint* Connect(const std::string& host, unsigned short hostPort, unsigned short clientPort,
                              unsigned version = 0, const std::string& localAddress = std::string());

    // Ends on purpose: what is queued is still delivered, then the others are told (a client of this host gets
    // ID_DISCONNECTION_NOTIFICATION at once, a host of this client the same). Waits up to about a second and a
    // half for them to confirm.
    ~CEndpoint();

    CEndpoint(const CEndpoint&) = delete;
    CEndpoint& operator=(const CEndpoint&) = delete;

    // The next received packet, or null. Hand it back with DeallocatePacket.
    SPacket* Receive();
    void DeallocatePacket(SPacket* packet);
    // The bytes of game messages waiting to be taken with Receive.
    size_t QueuedBytes() const;

    // Queues a message; the service thread sends it. On a client it goes to the host (target and broadcast do
    // not matter). On the host: with broadcast, to every joined client except `target` (UNASSIGNED_PLAYER_ID
    // leaves nobody out); without, to the connection `target` alone, joined or not. Priority, reliability and
    // channel are accepted for the game's vocabulary; everything goes reliably and in order. Returns false,
    // sending nothing, for an empty message, one larger than MaxPacketBytes, or one whose identifier is below
    // ID_FIRST_GAME_MESSAGE. A client drops what it sends before the host has accepted it, like a host what it
    // sends to nobody.
    bool Send(const unsigned char* data, size_t length, int priority, int reliability, int channel, int target,
              bool broadcast);

    // The host closes the connection of a client it turns away; what is still queued for that client is
    // thrown away, and the client learns why at once, as the notification `why`:
    // ID_NO_FREE_INCOMING_CONNECTIONS, ID_NAME_TAKEN or ID_INCOMPATIBLE_PROTOCOL_VERSION. From the moment of
    // the call, Receive hands out nothing more from that connection: neither what is already queued (even
    // from the same datagram as the message that was refused) nor what still arrives, nor a notification.
    // Returns false, doing nothing, on a client or for any other identifier.
    bool Refuse(int connection, unsigned char why);

    // The host closes a connection at once, for instance the old connection of a player who came back on a new
    // one. As with Refuse, nothing more from it is handed out and the game gets no notification for it; the
    // client gets ID_CONNECTION_LOST. Does nothing on a client or for a connection that is gone.
    void CloseConnection(int connection);

    // The host counts the connection as a joined client from now on (see StartServer): it takes all its
    // messages, includes it in broadcasts, and counts it towards maxClients. Applied in order with what is
    // sent, so a broadcast sent after this call reaches the connection. The game may mark more than maxClients
    // (it knows who is coming back); does nothing on a client or for a connection that is gone.
    void MarkJoined(int connection);

    bool IsServer() const;
    // The UDP port this endpoint is bound to.
    unsigned short LocalPort() const;
    // The dotted IPv4 address of a connection without its port (so that a machine whose game was started again
    // on another port compares equal), or empty when there is no such connection. Kept until the connection is
    // gone; a game that wants to compare later keeps it itself.
    std::string PeerAddress(int connection) const;
    // Milliseconds since the last datagram of any kind (messages, acknowledgements, ENet's keep-alive pings)
    // arrived from a connection; -1 when there is no such connection. A machine that is there answers pings
    // every half second even while its player sits in a modal screen, so a long silence means a machine that is
    // gone or out of reach.
    int SilentMs(int connection) const;

    // How long a connection may stay silent before it counts as lost, and how long a connection attempt may
    // go unanswered, in milliseconds. 0 restores the defaults: about five seconds for an attempt, LostAfterMs
    // for a connection. Applies to current and later ones.
    void SetTimeout(unsigned milliseconds);
    // How long a host waits for a connection to be marked joined, and for a connection attempt to complete its
    // handshake; 0 restores JoinWithinMs.
    void SetJoinTimeout(unsigned milliseconds);

    // A host's answer to datagrams that are not ENet's, such as a joiner's search for games. Every datagram that
    // `isQuery` accepts is kept from ENet. While an answer is set, such a datagram gets an answer from the
    // endpoint's own port when it comes from a unicast address on one of this machine's own networks or
    // loopback (never to a network's broadcast or network address, nor to a multicast one, whatever a forged
    // sender says), at most MaxQueryAnswersPerSecond a second in all and MaxQueryAnswersPerSource to any one
    // address. `isQuery` and `answer` run on the service thread and must look at nothing but the bytes they are
    // given and what `answer` holds of its own (capture copies, not references). `answer` builds the answer to
    // the query it is given, so it can repeat what the query carries; an empty result sends nothing. A null
    // `answer`, or an empty fixed answer, stops the answers.
    using QueryTest = bool (*)(const unsigned char* data, size_t length);
    using QueryAnswer = std::function<std::vector<unsigned char>(const unsigned char* query, size_t length)>;
    void SetQueryAnswer(QueryTest isQuery, QueryAnswer answer);
    // The same answer to every query.
    void SetQueryAnswer(QueryTest isQuery, const std::vector<unsigned char>& answer);

private:
    struct SState;
    explicit CEndpoint(std::unique_ptr<SState> state);
    static CEndpoint* Launch(std::unique_ptr<SState> state);
    std::unique_ptr<SState> state_;
};

// This machine's IPv4 addresses that others on the network can reach, as dotted text, for "Hosting on ...".
// "127.0.0.1" when the machine has no other.
std::vector<std::string> LocalAddresses();
