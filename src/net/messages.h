// The six game messages: identifiers, fields, delivery settings, and their coding as bytes.
//
// This is the one place where the layout of a message is written down. Each message has a plain record with its
// fields, an Encode that turns the record into the bytes of one packet (identifier first), and a Decode that
// turns received bytes back into the record. Decode checks the byte layout only: the identifier, the exact
// length, the texts. Whether the values make sense for the game (a player index that names a ship, the whale on
// water) is for the handler to check before it applies anything.
//
// Numbers travel little-endian: `int` fields as signed 32-bit, `short` fields as signed 16-bit, a seat token as
// 64 bits. Names travel as one length byte and at most 31 characters; a longer name is cut to its first 31.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/endpoint.h"

// The version of the game's messages. A host and a client talk only when theirs are equal; raise it whenever a
// message or its meaning changes.
constexpr unsigned ProtocolVersion = 5;

constexpr unsigned char ID_PLAYER_JOIN = 74;    // client to host, answering the acceptance
constexpr unsigned char ID_TURN_STATE = 75;     // whale and turn counters at the end of a turn and after a join
constexpr unsigned char ID_PLAYER_INFO = 76;    // host to clients after a join, one per ship
constexpr unsigned char ID_SET_PLAYER_ID = 77;  // host to clients after a join: the joiner's index
constexpr unsigned char ID_GAME_WON = 79;       // the whale was captured
constexpr unsigned char ID_SHIP_STATE = 80;     // the whole state of one ship

// Bytes of the messages without a name; the two with a name are their fixed part plus 1 + name length.
constexpr size_t TurnStateBytes = 19;
constexpr size_t SetPlayerIdBytes = 13;
constexpr size_t GameWonBytes = 1;
constexpr size_t ShipStateBytes = 49;
constexpr size_t PlayerJoinFixedBytes = 17;   // identifier, column, row, seat token; then the name
constexpr size_t PlayerInfoFixedBytes = 13;   // identifier, then the name, then index, column, row

// A seat token is the host's secret for one player's seat, handed to that player's machine alone with its index.
// A machine that lost its connection and joins again under its name proves with it that the seat is its own, so
// that the host hands the seat over at once even while it still holds the old connection. 0 is no token.
struct SPlayerJoin {
    static constexpr unsigned char Id = ID_PLAYER_JOIN;
    int x = 0, y = 0;
    std::string name;
    uint64_t seatToken = 0;   // the token of the seat this machine had, when it comes back on its own
};

struct STurnState {
    static constexpr unsigned char Id = ID_TURN_STATE;
    int whaleX = 0, whaleY = 0, whaleSpeed = 0;
    short turn = 0;
    int turnNR = 0;
};

struct SPlayerInfo {
    static constexpr unsigned char Id = ID_PLAYER_INFO;
    std::string name;
    int index = 0, x = 0, y = 0;
};

struct SSetPlayerId {
    static constexpr unsigned char Id = ID_SET_PLAYER_ID;
    int index = 0;
    uint64_t seatToken = 0;   // the seat's new token; only this machine learns it
};

struct SGameWon {
    static constexpr unsigned char Id = ID_GAME_WON;
};

// Every field of a ship but its name and image; `index` is the ship's place in the roster.
struct SShipState {
    static constexpr unsigned char Id = ID_SHIP_STATE;
    int index = 0, x = 0, y = 0;
    short size = 0, hull = 0, hullMax = 0, ap = 0, apMax = 0, catchMax = 0;
    short fishSmall = 0, fishLarge = 0, fishHuge = 0, fishOther = 0;
    int cargo = 0, cargoMax = 0, gold = 0, harpoons = 0;
};

// How a message is handed to CEndpoint::Send. Every message goes on channel 0 at high priority; the end of the
// game asks for ordered delivery. (The endpoint delivers everything on one channel in the order sent anyway.)
struct SMessageKind {
    unsigned char id;
    const char* name;
    int priority;
    int reliability;
    int channel;
};

constexpr int MessageKindCount = 6;
extern const SMessageKind GMessageKinds[MessageKindCount];

// The table row of a game message, or null for any other identifier.
const SMessageKind* FindMessageKind(unsigned char id);

std::vector<unsigned char> Encode(const SPlayerJoin& message);
std::vector<unsigned char> Encode(const STurnState& message);
std::vector<unsigned char> Encode(const SPlayerInfo& message);
std::vector<unsigned char> Encode(const SSetPlayerId& message);
std::vector<unsigned char> Encode(const SGameWon& message);
std::vector<unsigned char> Encode(const SShipState& message);

// Each Decode fills the record and returns true only when the bytes are exactly one message of that kind: the
// right identifier, every field present, names of at most 31 characters, nothing left over. Otherwise it
// returns false and leaves the record as it was.
bool Decode(const unsigned char* data, size_t length, SPlayerJoin& message);
bool Decode(const unsigned char* data, size_t length, STurnState& message);
bool Decode(const unsigned char* data, size_t length, SPlayerInfo& message);
bool Decode(const unsigned char* data, size_t length, SSetPlayerId& message);
bool Decode(const unsigned char* data, size_t length, SGameWon& message);
bool Decode(const unsigned char* data, size_t length, SShipState& message);

// Sends encoded message bytes with the delivery of their identifier. On the host a broadcast goes to every
// client but `target` (UNASSIGNED_PLAYER_ID excludes nobody); without broadcast it goes to `target` alone.
// On a client it goes to the host. Bytes that are no game message are not sent; returns whether they were.
bool SendMessage(CEndpoint& endpoint, const std::vector<unsigned char>& bytes,
                 int target = UNASSIGNED_PLAYER_ID, bool broadcast = true);

// A ship's whole state as its message carries it, and the message's values put into a ship.
class CShip;
SShipState StateOf(const CShip& ship);
void ApplyShipState(const SShipState& m, CShip& ship);
