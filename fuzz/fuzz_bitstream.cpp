// The bit stream against a plain model: a stream, written to or laid over bytes, takes any mix of reads and
// writes. Every read must give what the model's bytes say or fail without moving; the stream's bytes must be
// the model's after every step; and bytes a stream was laid over are never changed.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "net/bitstream.h"

namespace {

using Bytes = std::vector<unsigned char>;

void Expect(bool condition)
{
    if (!condition)
        std::abort();
}

// The expected stream: bytes as they should be, and pos, the read position. Writes always append
// at the end, whatever pos is.
struct SModel {
    Bytes bytes;
    size_t pos = 0;

    size_t Left() const { return bytes.size() - pos; }
    // Reads little-endian from pos, so {0x34, 0x12} at width 2 gives 0x1234. Callers check Left()
    // >= width first.
    uint32_t Peek(int width) const
    {
        uint32_t v = 0;
        for (int i = 0; i < width; ++i)
            v |= static_cast<uint32_t>(bytes[pos + i]) << (8 * i);
        return v;
    }
    void Put(uint32_t v, int width)
    {
        for (int i = 0; i < width; ++i)
            bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
};

template <class T> void CheckRead(BitStream& s, SModel& m)
{
    constexpr int width = sizeof(T);
    // A sentinel value: a failed read must leave the variable untouched.
    T value = static_cast<T>(0x5A);
    const bool ok = s.Read(value);
    // A read succeeds exactly when enough bytes remain, so with 3 bytes left an int32_t read must
    // fail.
    Expect(ok == (m.Left() >= width));
    if (ok) {
        Expect(value == static_cast<T>(m.Peek(width)));
        m.pos += width;
    } else {
        Expect(value == static_cast<T>(0x5A));
    }
}

// Text is a length byte followed by that many bytes. {3, 'a', 'b'} needs four bytes and so fails,
// and any length over MaxTextLength also fails.
void CheckReadText(BitStream& s, SModel& m)
{
    std::string text = "unchanged";
    const bool ok = s.ReadText(text);
    const size_t length = m.Left() >= 1 ? m.bytes[m.pos] : 0;
    Expect(ok == (m.Left() >= 1 && length <= BitStream::MaxTextLength && m.Left() >= 1 + length));
    if (ok) {
        Expect(text == std::string(m.bytes.begin() + m.pos + 1, m.bytes.begin() + m.pos + 1 + length));
        m.pos += 1 + length;
    } else {
        Expect(text == "unchanged");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool laidOver = in.ConsumeBool();
    const Bytes foreign = in.ConsumeBytes<unsigned char>(in.ConsumeIntegralInRange<size_t>(0, 80));
    // Kept so the end of the run can prove that a stream laid over foreign never wrote into it.
    const Bytes pristine = foreign;

    SModel model;
    BitStream s;
    if (laidOver) {
        // foreign outlives s, so the stream's view of it stays valid. The model starts with the
        // same bytes and pos 0.
        s = BitStream(foreign.data(), foreign.size());
        model.bytes = foreign;
    }
    while (in.remaining_bytes() > 0) {
        switch (in.ConsumeIntegralInRange<int>(0, 7)) {
        case 0: CheckRead<uint8_t>(s, model); break;
        case 1: CheckRead<int16_t>(s, model); break;
        case 2: CheckRead<int32_t>(s, model); break;
        case 3: CheckReadText(s, model); break;
        case 4: {
            const uint8_t v = in.ConsumeIntegral<uint8_t>();
            s.Write(v);
            model.Put(v, 1);
            break;
        }
        case 5: {
            const int16_t v = in.ConsumeIntegral<int16_t>();
            s.Write(v);
            // The unsigned cast hands Put the two's complement bits, so -2 becomes 0xFFFE and is
            // stored as the bytes FE FF.
            model.Put(static_cast<uint16_t>(v), 2);
            break;
        }
        case 6: {
            const int32_t v = in.ConsumeIntegral<int32_t>();
            s.Write(v);
            model.Put(static_cast<uint32_t>(v), 4);
            break;
        }
        default: {
            const std::string text = in.ConsumeRandomLengthString(40);
            s.WriteText(text);
            // A longer text is cut to MaxTextLength, and the length byte counts only the
            // characters that are kept.
            const std::string cut = text.substr(0, BitStream::MaxTextLength);
            model.bytes.push_back(static_cast<unsigned char>(cut.size()));
            model.bytes.insert(model.bytes.end(), cut.begin(), cut.end());
            break;
        }
        }
        // These checks run after every step, so the run aborts on the first step that makes the
        // stream and the model differ.
        Expect(s.Length() == model.bytes.size());
        Expect(s.Remaining() == model.Left());
        Expect(model.bytes.empty() || std::memcmp(s.Data(), model.bytes.data(), model.bytes.size()) == 0);
    }
    Expect(foreign == pristine);
    return 0;
}
