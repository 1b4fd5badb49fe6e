/*
 * Tests for BitStream. Writes append fixed-width integers little-endian, back to back with no
 * padding. A stream built over caller bytes reads them in place, and writing to it leaves those
 * bytes unchanged. A read succeeds only when enough bytes remain; otherwise it leaves both the
 * value and the position as they were. Text travels as a one-byte length followed by at most 31
 * characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/bitstream.h"

namespace {

// Copies the stream's current bytes into a vector so that whole streams can be compared with
// EXPECT_EQ.
std::vector<unsigned char> Bytes(const BitStream& s)
{
    return std::vector<unsigned char>(s.Data(), s.Data() + s.Length());
}

} // namespace

TEST(BitStream, WritesValuesLittleEndianBackToBack)
{
    BitStream s;
    s.Write(static_cast<uint8_t>(0xAB));
    // -2 as int16_t is 0xFFFE, which is stored low byte first as 0xFE, 0xFF. The five values make
    // 1+2+4+4+2 = 13 bytes.
    s.Write(static_cast<int16_t>(-2));
    s.Write(static_cast<int32_t>(0x12345678));
    s.Write(static_cast<int32_t>(-1));
    s.Write(static_cast<int16_t>(0x0102));
    EXPECT_EQ(Bytes(s), (std::vector<unsigned char>{0xAB, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF,
                                                     0xFF, 0x02, 0x01}));
}

TEST(BitStream, ReadsBackWhatWasWrittenIncludingExtremes)
{
    BitStream out;
    out.Write(static_cast<uint8_t>(255));
    out.Write(static_cast<int16_t>(-32768));
    out.Write(static_cast<int16_t>(32767));
    // Written as -2147483647 - 1 to get the int32 minimum without a literal that overflows int.
    out.Write(static_cast<int32_t>(-2147483647 - 1));
    out.Write(static_cast<int32_t>(2147483647));

    BitStream in(out.Data(), out.Length());
    uint8_t u = 0;
    int16_t a = 0, b = 0;
    int32_t c = 0, d = 0;
    ASSERT_TRUE(in.Read(u) && in.Read(a) && in.Read(b) && in.Read(c) && in.Read(d));
    EXPECT_EQ(u, 255);
    EXPECT_EQ(a, -32768);
    EXPECT_EQ(b, 32767);
    EXPECT_EQ(c, -2147483647 - 1);
    EXPECT_EQ(d, 2147483647);
    // The five reads take 1+2+2+4+4 = 13 bytes, so nothing may be left over.
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(BitStream, ReadingLaysOverTheBytesWithoutCopying)
{
    std::vector<unsigned char> bytes{7, 1, 0};
    BitStream in(bytes.data(), bytes.size());
    // Data returning the vector's own pointer shows the reading stream lays over the bytes rather
    // than copying them.
    EXPECT_EQ(in.Data(), bytes.data());
    EXPECT_EQ(in.Length(), 3u);
    uint8_t first = 0;
    ASSERT_TRUE(in.Read(first));
    EXPECT_EQ(first, 7);
}

TEST(BitStream, WritingToAStreamOverForeignBytesLeavesThemAlone)
{
    std::vector<unsigned char> bytes{1, 2};
    BitStream s(bytes.data(), bytes.size());
    s.Write(static_cast<uint8_t>(3));
    EXPECT_EQ(bytes, (std::vector<unsigned char>{1, 2}));
    EXPECT_EQ(Bytes(s), (std::vector<unsigned char>{1, 2, 3}));
}

// A read that would run past the end fails, and neither the value nor the position moves, so a shorter read
// can still succeed afterwards.
TEST(BitStream, ReadPastTheEndFailsAndChangesNothing)
{
    std::vector<unsigned char> bytes{0x11, 0x22, 0x33};
    BitStream in(bytes.data(), bytes.size());
    int32_t wide = 99;
    EXPECT_FALSE(in.Read(wide));
    EXPECT_EQ(wide, 99);
    EXPECT_EQ(in.Remaining(), 3u);
    int16_t mid = 0;
    ASSERT_TRUE(in.Read(mid));
    // The failed 4-byte read moved nothing, so 0x11, 0x22 are read little-endian as 0x2211. One
    // byte is then left, too few for another int16.
    EXPECT_EQ(mid, 0x2211);
    EXPECT_FALSE(in.Read(mid));
    EXPECT_EQ(mid, 0x2211);
    uint8_t last = 0;
    ASSERT_TRUE(in.Read(last));
    EXPECT_EQ(last, 0x33);
    EXPECT_FALSE(in.Read(last));
    EXPECT_EQ(last, 0x33);

    // A stream over a null pointer with zero length has nothing to read, so every read fails.
    BitStream empty(nullptr, 0);
    EXPECT_FALSE(empty.Read(last));
}

TEST(BitStream, TextTravelsAsLengthAndCharactersCutTo31)
{
    struct SCase {
        std::string text;
        std::string travels;
    } cases[] = {
        {"", ""},
        {"Queequeg", "Queequeg"},
        {std::string(31, 'x'), std::string(31, 'x')},
        {std::string(32, 'y'), std::string(31, 'y')},
        {"0123456789012345678901234567890123456789", "0123456789012345678901234567890"},
    };
    for (const SCase& c : cases) {
        BitStream out;
        out.WriteText(c.text);
        out.Write(static_cast<uint8_t>(0x5A));   // something after the text starts at the next byte
        // The expected bytes are the cut length, the cut characters, then the 0x5A marker. For
        // example, 40 digits travel as 31 followed by their first 31 characters.
        std::vector<unsigned char> expected{static_cast<unsigned char>(c.travels.size())};
        expected.insert(expected.end(), c.travels.begin(), c.travels.end());
        expected.push_back(0x5A);
        EXPECT_EQ(Bytes(out), expected) << c.text;

        BitStream in(out.Data(), out.Length());
        std::string read = "old";
        uint8_t after = 0;
        // read starts as "old", so a pass shows ReadText replaces the string rather than appending
        // to it.
        ASSERT_TRUE(in.ReadText(read)) << c.text;
        EXPECT_EQ(read, c.travels);
        ASSERT_TRUE(in.Read(after));
        EXPECT_EQ(after, 0x5A);
    }
}

TEST(BitStream, ReadTextRefusesBadLengthsAndChangesNothing)
{
    const std::vector<std::vector<unsigned char>> bad = {
        {},                       // no length byte
        {3, 'a', 'b'},            // one character short
        {32},                     // longer than any text that travels
        {255, 'a'},
    };
    for (const auto& bytes : bad) {
        BitStream in(bytes.data(), bytes.size());
        std::string text = "kept";
        EXPECT_FALSE(in.ReadText(text));
        EXPECT_EQ(text, "kept");
        EXPECT_EQ(in.Remaining(), bytes.size());
    }
    // A length byte of 31 followed by 31 characters is accepted, so 31 is an allowed length while
    // 32 was refused.
    std::vector<unsigned char> longest(32, 'z');
    longest[0] = 31;
    BitStream in(longest.data(), longest.size());
    std::string text;
    EXPECT_TRUE(in.ReadText(text));
    EXPECT_EQ(text, std::string(31, 'z'));
}
