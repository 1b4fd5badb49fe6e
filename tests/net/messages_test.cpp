/*
 * Pins the network messages' wire format byte by byte and checks that decoding is strict. Helpers
 * build the expected bytes by hand: little-endian 32-bit values, and texts as a length byte
 * followed by the characters. DistinctShip and Samples supply values that expose a misplaced
 * field. Each test encodes with Encode, compares or alters the bytes, and decodes with Decode.
 * Decode must refuse short, long, mislabelled or over-long-name input, and must leave the target
 * record untouched when it does.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "net/messages.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Appends v least significant byte first, through its unsigned bit pattern, so 1 becomes 01 00 00
// 00 and -1 becomes four 0xFF bytes.
void Put32(Bytes& b, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
}

void PutText(Bytes& b, const std::string& t)
{
    // The length goes in a single byte, so this only describes texts shorter than 256 characters;
    // the tests use at most 40.
    b.push_back(static_cast<unsigned char>(t.size()));
    b.insert(b.end(), t.begin(), t.end());
}

int64_t ReadLE(const Bytes& b, size_t offset, int width)
{
    uint32_t v = 0;
    for (int i = 0; i < width; ++i)
        v |= static_cast<uint32_t>(b.at(offset + i)) << (8 * i);
    // Sign-extends by width: the two bytes FF FF give 0xFFFF, which as int16_t is -1 rather than
    // 65535, so negative 16-bit fields compare equal to their values.
    return width == 2 ? static_cast<int16_t>(v) : static_cast<int32_t>(v);
}

// A ship state with a different value in every field, negative ones included, so that a field written at the
// wrong place or with the wrong width shows.
SShipState DistinctShip()
{
    SShipState s;
    s.index = 3; s.x = 14; s.y = -7;
    s.size = 5; s.hull = 301; s.hullMax = -302; s.ap = 6; s.apMax = 17; s.catchMax = 4000;
    // fishOther is 32767, the largest 16-bit value, and gold needs all four bytes, so a field
    // written narrower than its width would change.
    s.fishSmall = 11; s.fishLarge = 12; s.fishHuge = -13; s.fishOther = 32767;
    s.cargo = 123456; s.cargoMax = -654321; s.gold = 2000000000; s.harpoons = 9;
    return s;
}

auto Fields(const SShipState& s)
{
    // Tuples let one EXPECT_EQ compare every field at once and print both sides when any differs.
    return std::make_tuple(s.index, s.x, s.y, s.size, s.hull, s.hullMax, s.ap, s.apMax, s.catchMax, s.fishSmall,
                           s.fishLarge, s.fishHuge, s.fishOther, s.cargo, s.cargoMax, s.gold, s.harpoons);
}
auto Fields(const STurnState& t) { return std::make_tuple(t.whaleX, t.whaleY, t.whaleSpeed, t.turn, t.turnNR); }
auto Fields(const SPlayerJoin& j) { return std::make_tuple(j.x, j.y, j.name, j.seatToken); }
auto Fields(const SPlayerInfo& i) { return std::make_tuple(i.name, i.index, i.x, i.y); }

// One encoded sample of a message and a way to decode bytes as that kind.
struct SSample {
    std::string name;
    Bytes bytes;
    std::function<bool(const Bytes&)> decode;
};

template <class Message> SSample Sample(const std::string& name, const Message& m)
{
    // Each call decodes into a fresh default record, so no decode result depends on an earlier
    // one.
    return SSample{name, Encode(m), [](const Bytes& b) {
                       Message decoded;
                       return Decode(b.data(), b.size(), decoded);
                   }};
}

std::vector<SSample> Samples()
{
    STurnState turn;
    turn.whaleX = 5; turn.whaleY = 7; turn.whaleSpeed = 5; turn.turn = 1; turn.turnNR = 3;
    SSetPlayerId id;
    id.index = 1;
    std::vector<SSample> samples = {
        Sample("turn state", turn),
        Sample("set player id", id),
        Sample("game won", SGameWon{}),
        Sample("ship state", DistinctShip()),
    };
    // The empty name, an ordinary one and one of 31 characters, the longest that travels whole,
    // give the variable-length messages their shortest and longest forms.
    for (const std::string& name : {std::string(), std::string("Starbuck12"), std::string(31, 'n')}) {
        SPlayerJoin join;
        join.x = 2; join.y = 12; join.name = name;
        samples.push_back(Sample("join '" + name + "'", join));
        SPlayerInfo info;
        info.name = name; info.index = 4; info.x = 9; info.y = 1;
        samples.push_back(Sample("info '" + name + "'", info));
    }
    return samples;
}

} // namespace

TEST(Message, TurnStateIsExactlyTheDocumentedBytes)
{
    STurnState m;
    m.whaleX = 5; m.whaleY = 7; m.whaleSpeed = 5; m.turn = 1; m.turnNR = 3;
    const Bytes expected{0x4B, 0x05, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x05,
                         0x00, 0x00, 0x00, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00};
    EXPECT_EQ(Encode(m), expected);
    // Ties the size constant to the encoding, so the constant and the byte layout cannot drift
    // apart.
    EXPECT_EQ(expected.size(), TurnStateBytes);

    STurnState back;
    ASSERT_TRUE(Decode(expected.data(), expected.size(), back));
    EXPECT_EQ(Fields(back), Fields(m));
}

TEST(Message, SetPlayerIdAndGameWonAreExactlyTheDocumentedBytes)
{
    SSetPlayerId id;
    id.index = 1;
    id.seatToken = 0x0123456789ABCDEFULL;
    // The seat token travels as two 32-bit halves, the low half first.
    const Bytes expected{0x4D, 0x01, 0x00, 0x00, 0x00, 0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01};
    EXPECT_EQ(Encode(id), expected);
    EXPECT_EQ(expected.size(), SetPlayerIdBytes);
    SSetPlayerId back;
    ASSERT_TRUE(Decode(expected.data(), expected.size(), back));
    EXPECT_EQ(back.seatToken, id.seatToken);
    // A game-won message has no body: its whole encoding is its identifier byte.
    EXPECT_EQ(Encode(SGameWon{}), (Bytes{79}));
}

TEST(Message, ShipStateHasEveryFieldAtItsOffset)
{
    const SShipState s = DistinctShip();
    const Bytes b = Encode(s);
    ASSERT_EQ(b.size(), ShipStateBytes);
    EXPECT_EQ(b[0], ID_SHIP_STATE);
    struct SAt {
        size_t offset;
        int width;
        int64_t value;
    } fields[] = {
        {1, 4, s.index},      {5, 4, s.x},          {9, 4, s.y},          {13, 2, s.size},
        {15, 2, s.hull},      {17, 2, s.hullMax},   {19, 2, s.ap},        {21, 2, s.apMax},
        {23, 2, s.catchMax},  {25, 2, s.fishSmall}, {27, 2, s.fishLarge}, {29, 2, s.fishHuge},
        {31, 2, s.fishOther}, {33, 4, s.cargo},     {37, 4, s.cargoMax},  {41, 4, s.gold},
        {45, 4, s.harpoons},
    };
    // Each offset is the previous one plus its width, from 1 just after the identifier up to 45,
    // so the table also shows that the fields follow each other with no gaps.
    for (const SAt& f : fields)
        EXPECT_EQ(ReadLE(b, f.offset, f.width), f.value) << "offset " << f.offset;
}

TEST(Message, NamesTravelAsLengthAndAtMost31Characters)
{
    struct SCase {
        std::string name;
        std::string travels;
    } cases[] = {
        {"", ""},
        {"Ishmael_10", "Ishmael_10"},
        {std::string(40, 'w'), std::string(31, 'w')},
    };
    // A 40-character name is cut by the encoder to its first 31 characters, and the decoded name
    // is those 31, not the original.
    for (const SCase& c : cases) {
        SPlayerJoin join;
        join.x = 6; join.y = -1; join.name = c.name; join.seatToken = 0xFFFFFFFF00000001ULL;
        Bytes joinBytes{ID_PLAYER_JOIN};
        Put32(joinBytes, 6);
        Put32(joinBytes, -1);
        // The seat token goes as its low half, 1, then its high half, whose 0xFFFFFFFF bit pattern
        // Put32 writes for -1.
        Put32(joinBytes, 1);
        Put32(joinBytes, -1);
        PutText(joinBytes, c.travels);
        EXPECT_EQ(Encode(join), joinBytes) << c.name;
        // The size is the fixed part, plus one length byte, plus the characters actually sent.
        EXPECT_EQ(joinBytes.size(), PlayerJoinFixedBytes + 1 + c.travels.size());

        SPlayerInfo info;
        info.name = c.name; info.index = 2; info.x = 13; info.y = 8;
        Bytes infoBytes{ID_PLAYER_INFO};
        // Unlike a join, the info message puts its name first, with the index and place after it.
        PutText(infoBytes, c.travels);
        Put32(infoBytes, 2);
        Put32(infoBytes, 13);
        Put32(infoBytes, 8);
        EXPECT_EQ(Encode(info), infoBytes) << c.name;
        EXPECT_EQ(infoBytes.size(), PlayerInfoFixedBytes + 1 + c.travels.size());

        SPlayerJoin joinBack;
        ASSERT_TRUE(Decode(joinBytes.data(), joinBytes.size(), joinBack));
        EXPECT_EQ(Fields(joinBack), std::make_tuple(6, -1, c.travels, 0xFFFFFFFF00000001ULL));
        SPlayerInfo infoBack;
        ASSERT_TRUE(Decode(infoBytes.data(), infoBytes.size(), infoBack));
        EXPECT_EQ(Fields(infoBack), std::make_tuple(c.travels, 2, 13, 8));
    }
}

TEST(Message, EveryMessageRoundTrips)
{
    STurnState turn;
    // Negative values and a turn number above 65535 show that each field keeps its sign and its
    // full 32-bit width.
    turn.whaleX = -3; turn.whaleY = 99; turn.whaleSpeed = 2; turn.turn = -5; turn.turnNR = 77777;
    STurnState turnBack;
    Bytes b = Encode(turn);
    ASSERT_TRUE(Decode(b.data(), b.size(), turnBack));
    EXPECT_EQ(Fields(turnBack), Fields(turn));

    SShipState ship = DistinctShip();
    SShipState shipBack;
    b = Encode(ship);
    ASSERT_TRUE(Decode(b.data(), b.size(), shipBack));
    EXPECT_EQ(Fields(shipBack), Fields(ship));

    SSetPlayerId id;
    // Written as -2147483647 - 1 because 2147483648 does not fit an int, so negating that literal
    // would not give the int minimum.
    id.index = -2147483647 - 1;
    SSetPlayerId idBack;
    b = Encode(id);
    ASSERT_TRUE(Decode(b.data(), b.size(), idBack));
    EXPECT_EQ(idBack.index, id.index);

    SGameWon won;
    b = Encode(won);
    // A game-won record has no fields, so only the success of decoding is checked.
    EXPECT_TRUE(Decode(b.data(), b.size(), won));
}

TEST(Message, DecodingRefusesEveryTruncatedPrefix)
{
    for (const SSample& s : Samples()) {
        ASSERT_TRUE(s.decode(s.bytes)) << s.name;
        // Every length from 0 to one short of the full message is tried, the empty buffer
        // included.
        for (size_t n = 0; n < s.bytes.size(); ++n)
            EXPECT_FALSE(s.decode(Bytes(s.bytes.begin(), s.bytes.begin() + n))) << s.name << " cut to " << n;
    }
}

TEST(Message, DecodingRefusesTrailingBytes)
{
    for (const SSample& s : Samples()) {
        // Two different extra byte values, so a decoder that happens to tolerate one of them still
        // fails the test.
        for (unsigned char extra : {0x00, 0x4B}) {
            Bytes longer = s.bytes;
            longer.push_back(extra);
            EXPECT_FALSE(s.decode(longer)) << s.name;
        }
    }
}

// Each kind decodes only its own identifier, even where the lengths happen to fit.
TEST(Message, DecodingRefusesOtherIdentifiers)
{
    const std::vector<SSample> samples = Samples();
    for (const SSample& bytesOf : samples)
        for (const SSample& decoder : samples)
            if (bytesOf.bytes[0] != decoder.bytes[0]) {
                EXPECT_FALSE(decoder.decode(bytesOf.bytes)) << bytesOf.name << " as " << decoder.name;
            }

    // The right length with the identifier one off.
    for (const SSample& s : samples) {
        Bytes wrong = s.bytes;
        // The length stays exact, so only the identifier check can refuse these bytes.
        wrong[0] = static_cast<unsigned char>(wrong[0] + 1);
        EXPECT_FALSE(s.decode(wrong)) << s.name;
    }
}

TEST(Message, DecodingRefusesNamesLongerThan31)
{
    Bytes join{ID_PLAYER_JOIN};
    Put32(join, 1);
    Put32(join, 1);
    PutText(join, std::string(32, 'q'));
    SPlayerJoin j;
    EXPECT_FALSE(Decode(join.data(), join.size(), j));

    // A 32-character name, one past the limit, followed by a complete info layout, so the name's
    // length alone has to cause the refusal.
    Bytes info{ID_PLAYER_INFO};
    PutText(info, std::string(32, 'q'));
    Put32(info, 1);
    Put32(info, 1);
    Put32(info, 1);
    SPlayerInfo i;
    EXPECT_FALSE(Decode(info.data(), info.size(), i));
}

// Nothing of a refused message may reach the record: the handler applies the record only after a success,
// but a half-filled record would still be a trap.
TEST(Message, RefusedDecodingLeavesTheRecordAsItWas)
{
    SShipState before = DistinctShip();
    SShipState ship = before;
    SShipState other;
    other.index = 1; other.x = 2; other.y = 3; other.gold = 55;
    Bytes b = Encode(other);
    // Dropping the last byte lets a decoder read nearly every field before it finds the message
    // short; the record must still hold its earlier values.
    b.pop_back();
    EXPECT_FALSE(Decode(b.data(), b.size(), ship));
    EXPECT_EQ(Fields(ship), Fields(before));

    SPlayerInfo info;
    info.name = "kept"; info.index = 7;
    SPlayerInfo sent;
    sent.name = "changed"; sent.index = 1;
    Bytes ib = Encode(sent);
    // Here the cut falls in the last coordinate, after the name has already been read.
    ib.pop_back();
    EXPECT_FALSE(Decode(ib.data(), ib.size(), info));
    EXPECT_EQ(info.name, "kept");
    EXPECT_EQ(info.index, 7);
}

TEST(Message, DeliveryTableCoversEveryMessage)
{
    struct SExpect {
        unsigned char id;
        int reliability;
    } expected[] = {
        {ID_PLAYER_JOIN, RELIABLE}, {ID_TURN_STATE, RELIABLE},   {ID_PLAYER_INFO, RELIABLE},
        {ID_SET_PLAYER_ID, RELIABLE}, {ID_GAME_WON, RELIABLE_ORDERED}, {ID_SHIP_STATE, RELIABLE},
    };
    // Every kind shares high priority and channel 0, and game won is the only one that is reliable
    // and ordered.
    for (const SExpect& e : expected) {
        const SMessageKind* kind = FindMessageKind(e.id);
        ASSERT_NE(kind, nullptr) << int(e.id);
        EXPECT_EQ(kind->id, e.id);
        EXPECT_EQ(kind->priority, HIGH_PRIORITY);
        EXPECT_EQ(kind->reliability, e.reliability);
        EXPECT_EQ(kind->channel, 0);
    }
    // Identifiers outside the table must give a null kind rather than any entry.
    for (int id : {0, 16, 72, 73, 78, 81, 255})
        EXPECT_EQ(FindMessageKind(static_cast<unsigned char>(id)), nullptr) << id;
}
