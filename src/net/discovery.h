// Finding games on the local network without typing an address.
//
// A joiner asks with a query datagram at the host's port on every network it is on; each host answers from its
// own port with its player's name and how many ships its game has. Both datagrams start with a magic of our own,
// so that nothing else on the network is mistaken for them, and carry the protocol version; a joiner lists only
// hosts of its own version.
//
// Query:  "TdwQ", version (signed 32-bit, little-endian), nonce (signed 32-bit).            12 bytes.
// Answer: "TdwA", version, the query's nonce, the host player's name (length byte, 1 to 31 printable characters),
//         the number of ships (1 byte), the most ships a game takes (1 byte), then WaitingSlots names of ships
//         whose players have left (length byte and printable characters each; empty for none).
//                                                                                   at most 174 bytes.
// The nonce is a random number of the asking search; it lists only answers that repeat it, so a datagram that
// merely comes from port 60000, or an answer to somebody else's question, lists nothing.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class CDatagramSocket;

struct SGameQuery {
    int version = 0;
    int nonce = 0;
};

// Ships whose players have left wait for them; a newcomer who joins under such a name takes the ship over. A
// game names at most this many (every ship but the host's).
constexpr int WaitingSlots = 4;

struct SGameAnswer {
    int version = 0;
    int nonce = 0;
    std::string name;
    int ships = 0;
    int maxShips = 0;
    std::string waiting[WaitingSlots];   // names of ships waiting for their players, the empty ones last
};

std::vector<unsigned char> Encode(const SGameQuery& query);
std::vector<unsigned char> Encode(const SGameAnswer& answer);

// Each Decode fills the record and returns true only for exactly one well-formed datagram of that kind: the
// magic, every field, a name of 1 to 31 printable characters, at least one ship and no more than the most,
// nothing left over. Otherwise it returns false and leaves the record as it was.
bool Decode(const unsigned char* data, size_t length, SGameQuery& query);
bool Decode(const unsigned char* data, size_t length, SGameAnswer& answer);

// Whether the bytes are a query of any version (the host answers them all; the asker sorts out versions).
bool IsGameQuery(const unsigned char* data, size_t length);

// A game that answered, as the joiner's list shows it.
struct SFoundGame {
    std::string address;   // dotted, as typed into "IP:"
    std::string name;      // the host player's name
    int ships = 0;
    int maxShips = 0;
    std::vector<std::string> waiting;   // names of ships waiting for their players
    std::chrono::steady_clock::time_point seen;
};

// Whether a newcomer can get a ship of its own: there is room, or a ship waits that it may take over by its name.
bool Joinable(const SFoundGame& game);

// "Hal's game - 3 of 5", "Hal's game - 5 of 5, full", or for a full game whose players have partly left
// "Hal's game - 5 of 5, waiting: Ahab, Stubb".
std::string GameCaption(const SFoundGame& game);

// The joiner's side: asks every so often and keeps the games that answered lately.
class CGameSearch {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto AskEvery = std::chrono::seconds(2);
    // A game that has not answered for this long (two rounds missed) leaves the list.
    static constexpr auto ForgetAfter = std::chrono::milliseconds(4500);
    static constexpr size_t MaxGames = 16;

    // Asks at each of these dotted addresses, at this port.
    CGameSearch(std::vector<std::string> targets, unsigned short port);
    ~CGameSearch();

    // Every broadcast address of this machine's networks, and 127.0.0.1 for a host on this machine.
    static std::vector<std::string> EveryNetwork();

    // Sends the query when it is due (at the first call, then every AskEvery), takes every answer that has
    // arrived, and forgets the games that stopped answering. Never waits.
    void Poll(Clock::time_point now = Clock::now());

    // The games of this version that answered lately, in the order they first answered.
    const std::vector<SFoundGame>& Games() const { return games_; }

    // Whether the first query has had its AskEvery to be answered, as of the last Poll (counted from the first):
    // until then an empty list means nothing yet.
    bool FirstRoundDone() const { return firstRoundDone_; }

private:
    void Take(const std::vector<unsigned char>& bytes, const std::string& from, Clock::time_point now);

    std::unique_ptr<CDatagramSocket> socket_;
    std::vector<std::string> targets_;
    std::vector<std::string> ownAddresses_;
    unsigned short port_;
    bool asked_ = false;
    Clock::time_point lastAsked_;
    bool polled_ = false;
    Clock::time_point firstPolled_;
    bool firstRoundDone_ = false;
    std::vector<SFoundGame> games_;
    int nonce_ = 0;   // this search's random number, which an answer must repeat
};
