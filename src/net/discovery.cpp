/*
 * Builds and parses the discovery datagrams and runs the joiner's search. Each datagram is a
 * four-byte magic followed by fields listed once in the Fields overloads. EncodeAny and DecodeAny
 * send both directions through WriteFields and ReadFields with SWalk. CGameSearch::Poll sends the
 * query to every target when due and passes up to 64 waiting datagrams to Take. Take keeps only
 * answers with this version and this search's nonce, keyed by sender address; Poll then drops
 * games not seen within ForgetAfter.
 */
#include "net/discovery.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "net/bitstream.h"
#include "net/fields.h"
#include "net/messages.h"
#include "platform/datagram.h"
#include "platform/endpoint.h"

namespace {

constexpr size_t MagicBytes = 4;
const unsigned char QueryMagic[MagicBytes] = {'T', 'd', 'w', 'Q'};
const unsigned char AnswerMagic[MagicBytes] = {'T', 'd', 'w', 'A'};

// The fields after the magic, in the order they travel; Encode and Decode both walk these lists.
template <class Visit> void Fields(SGameQuery& m, Visit& v) { v(m.version); v(m.nonce); }
template <class Visit> void Fields(SGameAnswer& m, Visit& v)
{
    // SByte binds to the int, so ships and maxShips each travel as one byte, clamped to 0 to 255.
    // All WaitingSlots names follow; an empty one costs only its zero length byte.
    v(m.version); v(m.nonce); v(m.name); v(SByte{m.ships}); v(SByte{m.maxShips});
    for (std::string& name : m.waiting)
        v(name);
}

// A function object lets the generic field walkers call whichever Fields overload matches the
// message type.
struct SWalk {
    template <class Message, class Visit> void operator()(Message& m, Visit& v) const { Fields(m, v); }
};

template <class Message> std::vector<unsigned char> EncodeAny(const Message& message, const unsigned char* magic)
{
    BitStream out;
    for (size_t i = 0; i < MagicBytes; ++i)
        out.Write(static_cast<uint8_t>(magic[i]));
    WriteFields(out, message, SWalk{});
    // The bytes are copied out because the stream is local to this call.
    return std::vector<unsigned char>(out.Data(), out.Data() + out.Length());
}

template <class Message>
bool DecodeAny(const unsigned char* data, size_t length, const unsigned char* magic, Message& message)
{
    // The stream is laid over the bytes after the magic without copying. A query must be exactly
    // 12 bytes, since ReadFields rejects leftovers.
    if (!data || length < MagicBytes || std::memcmp(data, magic, MagicBytes) != 0)
        return false;
    BitStream in(data + MagicBytes, length - MagicBytes);
    return ReadFields(in, message, SWalk{});
}

bool Printable(const std::string& text)
{
    // Bytes above 126 fail whether char is signed or not.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c <= 126; });
}

} // namespace

std::vector<unsigned char> Encode(const SGameQuery& query) { return EncodeAny(query, QueryMagic); }
std::vector<unsigned char> Encode(const SGameAnswer& answer) { return EncodeAny(answer, AnswerMagic); }

bool Decode(const unsigned char* data, size_t length, SGameQuery& query)
{
    return DecodeAny(data, length, QueryMagic, query);
}

bool Decode(const unsigned char* data, size_t length, SGameAnswer& answer)
{
    // Decoding into a local record leaves `answer` untouched on every rejection.
    SGameAnswer decoded;
    // A game of 6 ships with a maximum of 5 is refused. Empty waiting names still pass Printable.
    if (!DecodeAny(data, length, AnswerMagic, decoded) || decoded.name.empty() || !Printable(decoded.name) ||
        decoded.ships < 1 || decoded.ships > decoded.maxShips)
        return false;
    for (const std::string& name : decoded.waiting)
        if (!Printable(name))
            return false;
    answer = decoded;
    return true;
}

bool IsGameQuery(const unsigned char* data, size_t length)
{
    SGameQuery query;
    // The version is not checked here, so the host answers queries of every version.
    return Decode(data, length, query);
}

bool Joinable(const SFoundGame& game)
{
    // A game at 5 of 5 with "Ahab" waiting still counts as joinable.
    return game.ships < game.maxShips || !game.waiting.empty();
}

std::string GameCaption(const SFoundGame& game)
{
    std::string caption = game.name + "'s game - " + std::to_string(game.ships) + " of " +
                          std::to_string(game.maxShips);
    if (game.ships < game.maxShips)
        return caption;
    if (game.waiting.empty())
        return caption + ", full";
    caption += ", waiting: ";
    for (size_t i = 0; i < game.waiting.size(); ++i)
        caption += (i ? ", " : "") + game.waiting[i];
    return caption;
}

// ---- the joiner's search ----

CGameSearch::CGameSearch(std::vector<std::string> targets, unsigned short port)
    : socket_(CDatagramSocket::Open()), targets_(std::move(targets)), port_(port)
{
    // A number nobody else can guess, so that only answers to this search are listed.
    nonce_ = static_cast<int>(std::random_device{}());
    // A host on this machine answers a broadcast from this machine's own address too; it is listed once, as
    // 127.0.0.1, which is asked as well.
    if (std::find(targets_.begin(), targets_.end(), "127.0.0.1") != targets_.end())
        for (const std::string& address : LocalAddresses())
            if (address != "127.0.0.1")
                ownAddresses_.push_back(address);
}

CGameSearch::~CGameSearch() = default;

std::vector<std::string> CGameSearch::EveryNetwork()
{
    std::vector<std::string> targets = BroadcastAddresses();
    // Added so that a host on this machine is asked directly as well as by broadcast.
    targets.push_back("127.0.0.1");
    return targets;
}

void CGameSearch::Poll(Clock::time_point now)
{
    // The first round counts from the first poll, even without a socket: then no answer is coming either.
    if (!polled_)
        firstPolled_ = now;
    polled_ = true;
    // Once true, this stays true for the rest of the search.
    firstRoundDone_ = firstRoundDone_ || now - firstPolled_ >= AskEvery;
    if (!socket_)
        return;
    // The query goes out at the first poll that has a socket. After that it goes again once
    // AskEvery has passed since the last send.
    if (!asked_ || now - lastAsked_ >= AskEvery) {
        SGameQuery query;
        query.version = static_cast<int>(ProtocolVersion);
        query.nonce = nonce_;
        const std::vector<unsigned char> bytes = Encode(query);
        for (const std::string& target : targets_)
            socket_->SendTo(target, port_, bytes);
        asked_ = true;
        lastAsked_ = now;
    }

    // However many datagrams wait, one frame takes a bounded number of them.
    std::vector<unsigned char> bytes;
    std::string from;
    unsigned short fromPort = 0;
    // The count is checked before Receive, so no 65th datagram is taken. Datagrams from other
    // ports are read and dropped, so they cannot pile up.
    for (int taken = 0; taken < 64 && socket_->Receive(bytes, from, fromPort); ++taken)
        if (fromPort == port_)
            Take(bytes, from, now);

    // A game last seen at 0 s survives a poll at 4.5 s and goes at the first poll after that.
    games_.erase(std::remove_if(games_.begin(), games_.end(),
                                [&](const SFoundGame& g) { return now - g.seen > ForgetAfter; }),
                 games_.end());
}

void CGameSearch::Take(const std::vector<unsigned char>& bytes, const std::string& from, Clock::time_point now)
{
    SGameAnswer answer;
    if (!Decode(bytes.data(), bytes.size(), answer) || answer.version != static_cast<int>(ProtocolVersion) ||
        answer.nonce != nonce_)
        return;
    // This host is already listed as 127.0.0.1.
    if (std::find(ownAddresses_.begin(), ownAddresses_.end(), from) != ownAddresses_.end())
        return;
    // A later answer from the same address updates its entry in place, which keeps the
    // first-answer order.
    auto found = std::find_if(games_.begin(), games_.end(), [&](const SFoundGame& g) { return g.address == from; });
    if (found == games_.end()) {
        // New hosts beyond MaxGames are ignored until one is forgotten, while known hosts still
        // refresh.
        if (games_.size() >= MaxGames)
            return;
        games_.push_back(SFoundGame());
        found = games_.end() - 1;
        found->address = from;
    }
    found->name = answer.name;
    found->ships = answer.ships;
    found->maxShips = answer.maxShips;
    found->waiting.clear();
    // Empty slots are dropped, so the list holds only names.
    for (const std::string& name : answer.waiting)
        if (!name.empty())
            found->waiting.push_back(name);
    found->seen = now;
}
