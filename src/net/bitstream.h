// Message bodies as plain little-endian bytes.
//
// A stream either grows as values are written (for sending) or is laid over bytes that somebody else owns
// (a received packet), which it reads without copying. Values are written whole and back to back: one byte
// for an unsigned 8-bit value, two for a signed 16-bit value, four for a signed 32-bit value, lowest byte
// first. A text travels as one byte with its length (0 to 31) and then that many bytes; a longer text is cut
// to its first 31 characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class BitStream {
public:
    // The longest text that travels; longer texts are cut to this many characters.
    static constexpr size_t MaxTextLength = 31;

    // An empty stream for writing.
    BitStream() = default;
    // A stream that reads the given bytes in place. The bytes must outlive the stream.
    BitStream(const unsigned char* data, size_t length);

    void Write(uint8_t value);
    void Write(int16_t value);
    void Write(int32_t value);
    void WriteText(const std::string& text);

    // Each read takes the next value and returns true, or returns false when the value would run past the
    // end; then neither the value nor the read position changes.
    bool Read(uint8_t& value);
    bool Read(int16_t& value);
    bool Read(int32_t& value);
    // Fails, changing nothing, when the length byte says more than 31 or more bytes than are left.
    bool ReadText(std::string& text);

    const unsigned char* Data() const { return view_ ? view_ : owned_.data(); }
    size_t Length() const { return view_ ? viewLength_ : owned_.size(); }
    // How many bytes have not been read yet.
    size_t Remaining() const { return Length() - readPos_; }

private:
    void Append(uint32_t value, int bytes);
    bool Take(uint32_t& value, int bytes);
    void OwnBytes();

    std::vector<unsigned char> owned_;
    const unsigned char* view_ = nullptr;
    size_t viewLength_ = 0;
    size_t readPos_ = 0;
};
