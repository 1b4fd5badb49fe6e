/*
 * Turns the game's message records into bytes and back, and sends encoded bytes with each kind's
 * delivery settings. Encoding writes the kind's one-byte identifier and then its fields in the
 * order the Fields lists give; decoding reads that identifier, rejects a buffer made for another
 * kind, then reads the same fields. SendMessage looks the kind up by the first byte, so bytes
 * whose first byte names no kind in the table are not sent. StateOf and ApplyShipState copy a
 * ship's values into a ship-state record and back, field for field.
 */
#include "net/messages.h"

#include <cstdint>

#include "game/ship.h"
#include "net/bitstream.h"
#include "net/fields.h"

// Each kind's identifier, its name as text, priority, reliability and channel. Game-won alone
// travels ordered; the other kinds are reliable without ordering, and every kind uses channel 0.
const SMessageKind GMessageKinds[MessageKindCount] = {
    {ID_PLAYER_JOIN, "ID_PLAYER_JOIN", HIGH_PRIORITY, RELIABLE, 0},
    {ID_TURN_STATE, "ID_TURN_STATE", HIGH_PRIORITY, RELIABLE, 0},
    {ID_PLAYER_INFO, "ID_PLAYER_INFO", HIGH_PRIORITY, RELIABLE, 0},
    {ID_SET_PLAYER_ID, "ID_SET_PLAYER_ID", HIGH_PRIORITY, RELIABLE, 0},
    {ID_GAME_WON, "ID_GAME_WON", HIGH_PRIORITY, RELIABLE_ORDERED, 0},
    {ID_SHIP_STATE, "ID_SHIP_STATE", HIGH_PRIORITY, RELIABLE, 0},
};

// A linear search over the table; an identifier not listed, such as that of a connection
// notification, gives null.
const SMessageKind* FindMessageKind(unsigned char id)
{
    for (const SMessageKind& kind : GMessageKinds)
        if (kind.id == id)
            return &kind;
    return nullptr;
}

namespace {

// The fields of each message in the order they travel, after the identifier. Encode and Decode both walk these
// lists, so the two directions cannot disagree about a layout.
template <class Visit> void Fields(SPlayerJoin& m, Visit& v) { v(m.x); v(m.y); v(SWide{m.seatToken}); v(m.name); }
template <class Visit> void Fields(STurnState& m, Visit& v)
{
    v(m.whaleX); v(m.whaleY); v(m.whaleSpeed); v(m.turn); v(m.turnNR);
}
template <class Visit> void Fields(SPlayerInfo& m, Visit& v) { v(m.name); v(m.index); v(m.x); v(m.y); }
template <class Visit> void Fields(SSetPlayerId& m, Visit& v) { v(m.index); v(SWide{m.seatToken}); }
// Game-won carries nothing after its identifier, so its encoding holds the identifier byte alone.
template <class Visit> void Fields(SGameWon&, Visit&) {}
template <class Visit> void Fields(SShipState& m, Visit& v)
{
    v(m.index); v(m.x); v(m.y);
    v(m.size); v(m.hull); v(m.hullMax); v(m.ap); v(m.apMax); v(m.catchMax);
    v(m.fishSmall); v(m.fishLarge); v(m.fishHuge); v(m.fishOther);
    v(m.cargo); v(m.cargoMax); v(m.gold); v(m.harpoons);
}

// The fields of any message: the list above for its record type.
struct SWalk {
    template <class Message, class Visit> void operator()(Message& m, Visit& v) const { Fields(m, v); }
};

template <class Message> std::vector<unsigned char> EncodeAny(const Message& message)
{
    BitStream out;
    out.Write(static_cast<uint8_t>(Message::Id));
    WriteFields(out, message, SWalk{});
    return std::vector<unsigned char>(out.Data(), out.Data() + out.Length());
}

// False when the buffer cannot even give the identifier byte, when that byte belongs to another
// kind, or when the fields cannot be read.
template <class Message> bool DecodeAny(const unsigned char* data, size_t length, Message& message)
{
    BitStream in(data, length);
    uint8_t id;
    return in.Read(id) && id == Message::Id && ReadFields(in, message, SWalk{});
}

} // namespace

std::vector<unsigned char> Encode(const SPlayerJoin& message) { return EncodeAny(message); }
std::vector<unsigned char> Encode(const STurnState& message) { return EncodeAny(message); }
std::vector<unsigned char> Encode(const SPlayerInfo& message) { return EncodeAny(message); }
std::vector<unsigned char> Encode(const SSetPlayerId& message) { return EncodeAny(message); }
std::vector<unsigned char> Encode(const SGameWon& message) { return EncodeAny(message); }
std::vector<unsigned char> Encode(const SShipState& message) { return EncodeAny(message); }

bool Decode(const unsigned char* data, size_t length, SPlayerJoin& message)
{
    return DecodeAny(data, length, message);
}
bool Decode(const unsigned char* data, size_t length, STurnState& message)
{
    return DecodeAny(data, length, message);
}
bool Decode(const unsigned char* data, size_t length, SPlayerInfo& message)
{
    return DecodeAny(data, length, message);
}
bool Decode(const unsigned char* data, size_t length, SSetPlayerId& message)
{
    return DecodeAny(data, length, message);
}
bool Decode(const unsigned char* data, size_t length, SGameWon& message)
{
    return DecodeAny(data, length, message);
}
bool Decode(const unsigned char* data, size_t length, SShipState& message)
{
    return DecodeAny(data, length, message);
}

// Returns false without sending for an empty buffer or an unknown first byte, and otherwise the
// endpoint's own result. Relay passes the sender's connection with broadcast set, to reach every
// client but that one.
bool SendMessage(CEndpoint& endpoint, const std::vector<unsigned char>& bytes, int target, bool broadcast)
{
    if (bytes.empty())
        return false;
    const SMessageKind* kind = FindMessageKind(bytes[0]);
    if (!kind)
        return false;
    return endpoint.Send(bytes.data(), bytes.size(), kind->priority, kind->reliability, kind->channel, target,
                         broadcast);
}

// The record's index is the ship's id, which receivers use to find the ship in the roster.
SShipState StateOf(const CShip& s)
{
    SShipState m;
    m.index = s.id;
    m.x = s.x;
    m.y = s.y;
    m.size = s.size;
    m.hull = s.hull;
    m.hullMax = s.hullMax;
    m.ap = s.ap;
    m.apMax = s.apMax;
    m.catchMax = s.catchMax;
    m.fishSmall = s.fishSmall;
    m.fishLarge = s.fishLarge;
    m.fishHuge = s.fishHuge;
    m.fishOther = s.fishOther;
    m.cargo = s.cargo;
    m.cargoMax = s.cargoMax;
    m.gold = s.gold;
    m.harpoons = s.harpoons;
    return m;
}

// Everything but the index is copied, so the caller chooses the ship: the host's referee applies a
// record to a copy first and checks that step before it touches the real ship.
void ApplyShipState(const SShipState& m, CShip& s)
{
    s.x = m.x;
    s.y = m.y;
    s.size = m.size;
    s.hull = m.hull;
    s.hullMax = m.hullMax;
    s.ap = m.ap;
    s.apMax = m.apMax;
    s.catchMax = m.catchMax;
    s.fishSmall = m.fishSmall;
    s.fishLarge = m.fishLarge;
    s.fishHuge = m.fishHuge;
    s.fishOther = m.fishOther;
    s.cargo = m.cargo;
    s.cargoMax = m.cargoMax;
    s.gold = m.gold;
    s.harpoons = m.harpoons;
}
