// Records that travel as their fields, one after another, through a BitStream.
//
// Each record has one list of its fields in the order they travel, a `Fields(record, visit)` function that calls
// `visit` on every field. The same list serves writing and reading, so the two directions cannot disagree about a
// layout; the game's messages (net/messages.h) and the search for games (net/discovery.h) both travel this way.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "net/bitstream.h"

// An int that travels as one unsigned byte: written clamped to 0 to 255.
struct SByte {
    int& value;
};

// A 64-bit number that travels as two 32-bit halves, the low half first.
struct SWide {
    uint64_t& value;
};

// Writes each field: an int as 4 bytes, a short as 2, a text with its length byte, an SByte as one byte, an SWide
// as 8.
struct SFieldWriter {
    BitStream& out;
    void operator()(int value) { out.Write(static_cast<int32_t>(value)); }
    void operator()(short value) { out.Write(static_cast<int16_t>(value)); }
    void operator()(const std::string& text) { out.WriteText(text); }
    void operator()(SByte field) { out.Write(static_cast<uint8_t>(std::clamp(field.value, 0, 255))); }
    void operator()(SWide field)
    {
        out.Write(static_cast<int32_t>(static_cast<uint32_t>(field.value)));
        out.Write(static_cast<int32_t>(static_cast<uint32_t>(field.value >> 32)));
    }
};

// Reads each field the way SFieldWriter wrote it. Stops at the first field that is missing; `ok` then stays false
// and the fields read until then are not to be used.
struct SFieldReader {
    BitStream& in;
    bool ok = true;
    void operator()(int& value) { Take<int32_t>(value); }
    void operator()(short& value) { Take<int16_t>(value); }
    void operator()(std::string& text) { ok = ok && in.ReadText(text); }
    void operator()(SByte field) { Take<uint8_t>(field.value); }
    void operator()(SWide field)
    {
        int32_t low = 0, high = 0;
        ok = ok && in.Read(low) && in.Read(high);
        if (ok)
            field.value = static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32 | static_cast<uint32_t>(low);
    }

    template <class Raw, class Value> void Take(Value& value)
    {
        Raw raw;
        ok = ok && in.Read(raw);
        if (ok)
            value = raw;
    }
};

// Writes a record's fields; `walk(record, visit)` is the record's field list.
template <class Record, class Walk> void WriteFields(BitStream& out, const Record& record, Walk walk)
{
    Record copy = record;
    SFieldWriter writer{out};
    walk(copy, writer);
}

// Reads a record's fields from the rest of the stream: true, with `record` set, only when every field was there
// and nothing is left over; otherwise `record` is not touched.
template <class Record, class Walk> bool ReadFields(BitStream& in, Record& record, Walk walk)
{
    Record decoded;
    SFieldReader reader{in};
    walk(decoded, reader);
    if (!reader.ok || in.Remaining() != 0)
        return false;
    record = decoded;
    return true;
}
