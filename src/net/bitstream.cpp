/*
 * Integers are written little-endian by appending bytes to owned_ and read back from a read
 * position over either owned_ or a borrowed view. Append and Take do the byte work for every
 * width, and the typed Write and Read calls only cast to and from the unsigned forms. Each write
 * first calls OwnBytes, which turns a borrowed view into an owned copy; from then on, Data and
 * Length answer from owned_.
 */
#include "net/bitstream.h"

BitStream::BitStream(const unsigned char* data, size_t length) : view_(data), viewLength_(length)
{
    // Null bytes read as an empty stream.
    if (!view_)
        viewLength_ = 0;
}

void BitStream::Write(uint8_t value) { Append(value, 1); }
// Going through uint16_t keeps the bit pattern, so -1 travels as FF FF.
void BitStream::Write(int16_t value) { Append(static_cast<uint16_t>(value), 2); }
void BitStream::Write(int32_t value) { Append(static_cast<uint32_t>(value), 4); }

void BitStream::WriteText(const std::string& text)
{
    size_t length = text.size() < MaxTextLength ? text.size() : MaxTextLength;
    // The length fits one byte because it is at most 31. A 40-character text travels as 31
    // followed by its first 31 characters, 32 bytes in all.
    Append(static_cast<uint32_t>(length), 1);
    OwnBytes();
    owned_.insert(owned_.end(), text.begin(), text.begin() + length);
}

bool BitStream::Read(uint8_t& value)
{
    uint32_t raw;
    if (!Take(raw, 1))
        return false;
    value = static_cast<uint8_t>(raw);
    return true;
}

bool BitStream::Read(int16_t& value)
{
    uint32_t raw;
    if (!Take(raw, 2))
        return false;
    // Narrowing through uint16_t turns FF FF back into -1.
    value = static_cast<int16_t>(static_cast<uint16_t>(raw));
    return true;
}

bool BitStream::Read(int32_t& value)
{
    uint32_t raw;
    if (!Take(raw, 4))
        return false;
    value = static_cast<int32_t>(raw);
    return true;
}

bool BitStream::ReadText(std::string& text)
{
    if (Remaining() < 1)
        return false;
    // The position moves only after both checks pass, so a failed read leaves the stream where it
    // was.
    size_t length = Data()[readPos_];
    if (length > MaxTextLength || Remaining() < 1 + length)
        return false;
    const unsigned char* first = Data() + readPos_ + 1;
    text.assign(first, first + length);
    readPos_ += 1 + length;
    return true;
}

void BitStream::Append(uint32_t value, int bytes)
{
    OwnBytes();
    for (int i = 0; i < bytes; ++i)
        owned_.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

bool BitStream::Take(uint32_t& value, int bytes)
{
    if (Remaining() < static_cast<size_t>(bytes))
        return false;
    const unsigned char* p = Data() + readPos_;
    uint32_t result = 0;
    for (int i = 0; i < bytes; ++i)
        result |= static_cast<uint32_t>(p[i]) << (8 * i);
    value = result;
    readPos_ += bytes;
    return true;
}

// Writing to a stream that was laid over somebody else's bytes first takes a copy of them, so that those
// bytes are never changed.
void BitStream::OwnBytes()
{
    if (!view_)
        return;
    // The whole view is copied, read bytes included, so readPos_ still points at the same byte
    // afterwards.
    owned_.assign(view_, view_ + viewLength_);
    view_ = nullptr;
    viewLength_ = 0;
}
