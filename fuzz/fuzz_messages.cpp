// Every message decoder on the same bytes. At most one of them may take the bytes (the identifier decides);
// what it takes must encode back to exactly the same bytes; and a decoder that refuses leaves its record as
// it was.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/messages.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Records filled with values no decoder produces from short input, to see that a refusal changes nothing.
template <class Message> Message Marked();
template <> SPlayerJoin Marked() { return SPlayerJoin{-11, -12, "marker"}; }
template <> STurnState Marked()
{
    STurnState m;
    m.whaleX = -21; m.whaleY = -22; m.whaleSpeed = -23; m.turn = -24; m.turnNR = -25;
    return m;
}
template <> SPlayerInfo Marked() { return SPlayerInfo{"marker", -31, -32, -33}; }
template <> SSetPlayerId Marked() { return SSetPlayerId{-41}; }
template <> SGameWon Marked() { return SGameWon{}; }
template <> SShipState Marked()
{
    SShipState m;
    m.index = -51; m.gold = -52; m.harpoons = -53; m.fishOther = -54;
    return m;
}

// Whether decoding `data` as Message succeeded; checks the round trip and the untouched record on refusal.
template <class Message> bool Check(const uint8_t* data, size_t size)
{
    Message m = Marked<Message>();
    const Bytes before = Encode(m);
    if (!Decode(data, size, m)) {
        if (Encode(m) != before)
            std::abort();  // a refused decode changed the record
        return false;
    }
    const Bytes again = Encode(m);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0)
        std::abort();  // what was taken does not encode back to the same bytes
    if (size == 0 || data[0] != Message::Id)
        std::abort();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int taken = Check<SPlayerJoin>(data, size) + Check<STurnState>(data, size) +
                      Check<SPlayerInfo>(data, size) + Check<SSetPlayerId>(data, size) +
                      Check<SGameWon>(data, size) + Check<SShipState>(data, size);
    if (taken > 1)
        std::abort();  // two kinds of message claimed the same bytes
    return 0;
}
