// Finding games: the query and the answer as bytes, a real host answering over loopback, and the joiner's list.
// Nothing here broadcasts: every search asks 127.0.0.1 directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/ship.h"
#include "net/captains.h"
#include "net/discovery.h"
#include "net/handlers.h"
#include "net/messages.h"
#include "net/session.h"
#include "platform/datagram.h"
#include "platform/endpoint.h"
#include "screens/widgets.h"
#include "support/machines.h"
#include "support/play_world.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Clock = std::chrono::steady_clock;

const int Version = static_cast<int>(ProtocolVersion);

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes Le32(int v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    return Bytes{static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                 static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
}

Bytes Text(const std::string& t)
{
    Bytes b(1 + t.size());
    b[0] = static_cast<unsigned char>(t.size());
    std::copy(t.begin(), t.end(), b.begin() + 1);
    return b;
}

const Bytes QueryMagic{'T', 'd', 'w', 'Q'};
const Bytes AnswerMagic{'T', 'd', 'w', 'A'};

// The nonce of the hand-written queries and answers.
const int Nonce = 0x5eed;

// An answer written out by hand, byte by byte.
// An answer as its bytes, with the names of up to four ships waiting for their players (the rest empty).
Bytes RawAnswer(int version, const std::string& name, int ships, int maxShips,
                const std::vector<std::string>& waiting = {})
{
    Bytes b = Concat({AnswerMagic, Le32(version), Le32(Nonce), Text(name),
                      Bytes{static_cast<unsigned char>(ships), static_cast<unsigned char>(maxShips)}});
    for (size_t i = 0; i < 4; ++i)
        b = Concat({b, Text(i < waiting.size() ? waiting[i] : std::string())});
    return b;
}

TEST(GameQueryCoding, QueryAndAnswerHaveTheirByteLayout)
{
    SGameQuery q;
    q.version = Version;
    q.nonce = Nonce;
    EXPECT_EQ(Encode(q), Concat({QueryMagic, Le32(Version), Le32(Nonce)}));

    SGameAnswer a;
    a.version = Version;
    a.nonce = Nonce;
    a.name = "Hal";
    a.ships = 3;
    a.maxShips = 5;
    EXPECT_EQ(Encode(a), RawAnswer(Version, "Hal", 3, 5));
    a.ships = 5;
    a.waiting[0] = "Ahab";
    a.waiting[1] = "Stubb";
    EXPECT_EQ(Encode(a), RawAnswer(Version, "Hal", 5, 5, {"Ahab", "Stubb"}));

    // The longest answer: every name cut to 31 characters.
    a.name = std::string(40, 'x');
    for (std::string& waiting : a.waiting)
        waiting = std::string(40, 'w');
    EXPECT_EQ(Encode(a).size(), 174u);
    SGameAnswer back;
    ASSERT_TRUE(Decode(Encode(a).data(), Encode(a).size(), back));
    EXPECT_EQ(back.name, std::string(31, 'x'));
    EXPECT_EQ(back.waiting[3], std::string(31, 'w'));
}

struct SDatagramCase {
    const char* what;
    Bytes bytes;
    bool query;    // decodes as a query
    bool answer;   // decodes as an answer
};

class GameDatagramTest : public ::testing::TestWithParam<SDatagramCase> {};

TEST_P(GameDatagramTest, OnlyWholeDatagramsOfOurOwnDecode)
{
    const SDatagramCase& c = GetParam();
    SGameQuery q;
    q.version = -77;
    SGameAnswer a;
    a.name = "untouched";
    EXPECT_EQ(Decode(c.bytes.data(), c.bytes.size(), q), c.query);
    EXPECT_EQ(IsGameQuery(c.bytes.data(), c.bytes.size()), c.query);
    EXPECT_EQ(Decode(c.bytes.data(), c.bytes.size(), a), c.answer);
    if (!c.query) {
        EXPECT_EQ(q.version, -77) << "a refused datagram leaves the record alone";
    }
    if (!c.answer) {
        EXPECT_EQ(a.name, "untouched");
    }
    if (c.answer) {
        SGameAnswer again;
        ASSERT_TRUE(Decode(c.bytes.data(), c.bytes.size(), again));
        EXPECT_EQ(Encode(again), c.bytes) << "decoding and encoding again gives the same bytes";
    }
}

Bytes WithoutLast(Bytes b)
{
    b.pop_back();
    return b;
}

const Bytes GoodQuery = Concat({QueryMagic, Le32(Version), Le32(Nonce)});

INSTANTIATE_TEST_SUITE_P(
    Table, GameDatagramTest,
    ::testing::Values(
        SDatagramCase{"query", GoodQuery, true, false},
        SDatagramCase{"query of another version", Concat({QueryMagic, Le32(Version + 1), Le32(Nonce)}), true, false},
        SDatagramCase{"answer", RawAnswer(Version, "Hal", 3, 5), false, true},
        SDatagramCase{"answer of a full game", RawAnswer(Version, "Hal", 5, 5), false, true},
        SDatagramCase{"answer with ships waiting", RawAnswer(Version, "Hal", 5, 5, {"Ahab", "Pip"}), false, true},
        SDatagramCase{"answer with a control character in a waiting name",
                      RawAnswer(Version, "Hal", 5, 5, {"Ahab", "P\tp"}), false, false},
        SDatagramCase{"answer with a 31 character name", RawAnswer(Version, std::string(31, 'n'), 1, 5), false,
                      true},
        SDatagramCase{"empty", Bytes{}, false, false},
        SDatagramCase{"magic alone", QueryMagic, false, false},
        SDatagramCase{"query cut short", WithoutLast(GoodQuery), false, false},
        SDatagramCase{"query with a byte more", Concat({GoodQuery, Bytes{0}}), false, false},
        SDatagramCase{"query with a damaged magic", Concat({Bytes{'T', 'd', 'x', 'Q'}, Le32(Version), Le32(Nonce)}), false,
                      false},
        SDatagramCase{"ENet's own connect", Bytes{0x8f, 0xff, 0x12, 0x34, 0x82, 0xff, 0x01, 0x00}, false, false},
        SDatagramCase{"answer cut short", WithoutLast(RawAnswer(Version, "Hal", 3, 5)), false, false},
        SDatagramCase{"answer with a byte more", Concat({RawAnswer(Version, "Hal", 3, 5), Bytes{0}}), false, false},
        SDatagramCase{"answer whose name runs past the end",
                      Concat({AnswerMagic, Le32(Version), Le32(Nonce), Bytes{9, 'H', 'a', 'l', 3, 5}}), false, false},
        SDatagramCase{"answer of the last version, without waiting names",
                      Concat({AnswerMagic, Le32(Version), Le32(Nonce), Text("Hal"), Bytes{3, 5}}), false, false},
        SDatagramCase{"answer with a 32 character name",
                      Concat({AnswerMagic, Le32(Version), Le32(Nonce), Text(std::string(32, 'n')), Bytes{1, 5}}), false, false},
        SDatagramCase{"answer with an empty name", RawAnswer(Version, "", 1, 5), false, false},
        SDatagramCase{"answer with a control character in the name", RawAnswer(Version, "Ha\nl", 1, 5), false,
                      false},
        SDatagramCase{"answer without ships", RawAnswer(Version, "Hal", 0, 5), false, false},
        SDatagramCase{"answer with more ships than the most", RawAnswer(Version, "Hal", 6, 5), false, false},
        SDatagramCase{"query magic on an answer", Concat({QueryMagic, Le32(Version), Le32(Nonce), Text("Hal"), Bytes{3, 5}}),
                      false, false}),
    [](const ::testing::TestParamInfo<SDatagramCase>& info) { return play::CaseName(info.param.what); });

TEST(GameListCaption, NamesTheHostAndTheShips)
{
    SFoundGame g;
    g.name = "Hal";
    g.ships = 3;
    g.maxShips = 5;
    EXPECT_EQ(GameCaption(g), "Hal's game - 3 of 5");
    EXPECT_TRUE(Joinable(g));
    g.ships = 5;
    EXPECT_EQ(GameCaption(g), "Hal's game - 5 of 5, full");
    EXPECT_FALSE(Joinable(g));
    // Ships whose players left can be taken over by their names.
    g.waiting = {"Ahab", "Stubb"};
    EXPECT_EQ(GameCaption(g), "Hal's game - 5 of 5, waiting: Ahab, Stubb");
    EXPECT_TRUE(Joinable(g));
}

TEST(OwnNetwork, LoopbackAndTheMachinesOwnNetworksOnly)
{
    const auto ip = [](int a, int b, int c, int d) {
        return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(c) << 8 |
               static_cast<uint32_t>(d);
    };
    SLocalNetwork lan;
    lan.address = ip(192, 168, 1, 20);
    lan.mask = ip(255, 255, 255, 0);
    SLocalNetwork pointToPoint;   // no mask: only the address itself
    pointToPoint.address = ip(10, 8, 0, 1);
    const std::vector<SLocalNetwork> networks{lan, pointToPoint};

    struct {
        uint32_t address;
        bool own;
    } cases[] = {
        {ip(127, 0, 0, 1), true},      {ip(127, 9, 9, 9), true},     {ip(192, 168, 1, 77), true},
        {ip(192, 168, 1, 255), true},  {ip(192, 168, 2, 77), false}, {ip(10, 8, 0, 1), true},
        {ip(10, 8, 0, 2), false},      {ip(8, 8, 8, 8), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OnOwnNetwork(c.address, networks), c.own) << std::hex << c.address;
    EXPECT_TRUE(OnOwnNetwork(ip(127, 0, 0, 1), {}));
    EXPECT_FALSE(OnOwnNetwork(ip(192, 168, 1, 77), {}));
}

// ---- over loopback ----

constexpr int Patience = 3000;   // ms; only reached when something is broken

// Asks one port at 127.0.0.1 with a socket of its own and collects the raw answers.
class CAsker {
public:
    CAsker() : socket_(CDatagramSocket::Open()) {}
    bool Ok() const { return socket_ != nullptr; }
    void Ask(unsigned short port, const Bytes& bytes) { socket_->SendTo("127.0.0.1", port, bytes); }
    // Every answer that arrives within `milliseconds`.
    std::vector<Bytes> Answers(int milliseconds)
    {
        std::vector<Bytes> got;
        const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (Clock::now() < end) {
            Bytes b;
            std::string from;
            unsigned short port;
            while (socket_->Receive(b, from, port))
                got.push_back(b);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return got;
    }

private:
    std::unique_ptr<CDatagramSocket> socket_;
};

// The world of a game is there, as the machines' messages need it.
class DiscoveryLoopbackTest : public play::PlayTest {
protected:

    // Lets the host handle its network once, as a tick does (which also sets its answer).
    void HostTick() { net.On(*host, ProcessNetwork); }

    // Polls the search, as if it were `when`, until `done` holds or the patience runs out.
    bool PollUntil(CGameSearch& search, Clock::time_point when, const std::function<bool()>& done)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(Patience);
        while (Clock::now() < end) {
            HostTick();
            search.Poll(when);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    unsigned short HostPort() { return host->net.Server->LocalPort(); }

    play::CMachines net;
    play::SMachine* host = nullptr;
};

TEST_F(DiscoveryLoopbackTest, TheHostAnswersWithItsNameShipsAndVersion)
{
    host = &net.AddHost("Hal");
    ASSERT_NE(host->net.Server, nullptr);
    HostTick();

    CAsker asker;
    ASSERT_TRUE(asker.Ok());
    asker.Ask(HostPort(), Concat({QueryMagic, Le32(Version), Le32(Nonce)}));
    const std::vector<Bytes> answers = asker.Answers(300);
    ASSERT_EQ(answers.size(), 1u);
    SGameAnswer a;
    ASSERT_TRUE(Decode(answers[0].data(), answers[0].size(), a));
    EXPECT_EQ(a.version, Version);
    EXPECT_EQ(a.nonce, Nonce) << "the answer repeats the question's nonce";
    EXPECT_EQ(a.name, "Hal");
    EXPECT_EQ(a.ships, 1);
    EXPECT_EQ(a.maxShips, 5);

    // A query of another version is answered too (the asker decides); a damaged one, or anything else, is not.
    asker.Ask(HostPort(), Concat({QueryMagic, Le32(Version + 1), Le32(Nonce)}));
    EXPECT_EQ(asker.Answers(300).size(), 1u);
    asker.Ask(HostPort(), Concat({QueryMagic, Le32(Version), Le32(Nonce), Bytes{0}}));
    asker.Ask(HostPort(), Bytes{'h', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(asker.Answers(300).size(), 0u);
}

TEST_F(DiscoveryLoopbackTest, TheListShowsTheHostAndFollowsItsRoster)
{
    host = &net.AddHost("Hal");
    ASSERT_NE(host->net.Server, nullptr);
    CGameSearch search({"127.0.0.1"}, HostPort());
    const auto first = Clock::now();
    ASSERT_TRUE(PollUntil(search, first, [&] { return !search.Games().empty(); }));
    ASSERT_EQ(search.Games().size(), 1u);
    EXPECT_EQ(search.Games()[0].address, "127.0.0.1");
    EXPECT_EQ(GameCaption(search.Games()[0]), "Hal's game - 1 of 5");

    // A joiner on the same host port: the queries did not get in the way of ENet, and the next round of
    // questions sees two ships.
    play::SMachine& joiner = net.AddClient("Stubb");
    ASSERT_TRUE(net.PumpUntil([&] { return joiner.net.joined; }));
    const auto second = first + CGameSearch::AskEvery;
    ASSERT_TRUE(PollUntil(search, second,
                          [&] { return search.Games().size() == 1 && search.Games()[0].ships == 2; }));
    EXPECT_EQ(GameCaption(search.Games()[0]), "Hal's game - 2 of 5");

    // A host that is gone leaves the list once it has missed two rounds.
    net.Disconnect(*host);
    search.Poll(second + CGameSearch::ForgetAfter + std::chrono::milliseconds(10));
    EXPECT_TRUE(search.Games().empty());
}

// Computer captains' ships are seats a newcomer can have: a sea of five ships with captains among them is listed
// as a game to join, counting the ships people sail.
TEST_F(DiscoveryLoopbackTest, ShipsOfComputerCaptainsCountAsFreeSeats)
{
    host = &net.AddHost("Hal");
    ASSERT_NE(host->net.Server, nullptr);
    net.On(*host, [] {
        for (int i = 0; i < 4; ++i)
            AddCaptain();
    });
    ASSERT_EQ(host->ships.size(), 5u);
    CGameSearch search({"127.0.0.1"}, HostPort());
    const auto first = Clock::now();
    ASSERT_TRUE(PollUntil(search, first, [&] { return !search.Games().empty(); }));
    EXPECT_EQ(GameCaption(search.Games()[0]), "Hal's game - 1 of 5");

    play::SMachine& joiner = net.AddClient("Stubb");
    ASSERT_TRUE(net.PumpUntil([&] { return joiner.net.joined; }));
    const auto second = first + CGameSearch::AskEvery;
    ASSERT_TRUE(PollUntil(search, second, [&] { return search.Games()[0].ships == 2; }));
    EXPECT_EQ(GameCaption(search.Games()[0]), "Hal's game - 2 of 5");
}

// A full sea whose players have partly left says whose ships wait: a newcomer can take one over under its name.
TEST_F(DiscoveryLoopbackTest, AFullGameNamesTheShipsThatWaitForTheirPlayers)
{
    host = &net.AddHost("Hal");
    ASSERT_NE(host->net.Server, nullptr);
    std::vector<play::SMachine*> clients;
    for (const char* name : {"Stubb", "Flask", "Pip", "Daggoo"}) {
        clients.push_back(&net.AddClient(name));
        ASSERT_TRUE(net.PumpUntil([&] { return clients.back()->net.joined; }));
    }
    CGameSearch search({"127.0.0.1"}, HostPort());
    const auto first = Clock::now();
    ASSERT_TRUE(PollUntil(search, first, [&] { return !search.Games().empty(); }));
    EXPECT_EQ(GameCaption(search.Games()[0]), "Hal's game - 5 of 5, full");
    EXPECT_FALSE(Joinable(search.Games()[0]));

    net.Disconnect(*clients[2]);
    net.Disconnect(*clients[0]);
    ASSERT_TRUE(net.PumpUntil([&] { return host->net.departed.size() == 2; }));
    ASSERT_TRUE(PollUntil(search, first + CGameSearch::AskEvery,
                          [&] { return search.Games()[0].waiting.size() == 2; }));
    EXPECT_EQ(GameCaption(search.Games()[0]), "Hal's game - 5 of 5, waiting: Stubb, Pip");
    EXPECT_TRUE(Joinable(search.Games()[0]));
}

// Only answers of our version that repeat the search's own nonce are listed: a host of another version is not, nor
// an answer that did not come to this search's question (a fixed answer from anything on port 60000).
TEST_F(DiscoveryLoopbackTest, OnlyAnswersOfOurVersionToOurQuestionAreListed)
{
    struct Case {
        const char* what;
        int version;
        bool repeatsNonce;
    };
    for (const Case& c : {Case{"a host of another version", Version + 1, true},
                          Case{"an answer that does not repeat the nonce", Version, false}}) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CEndpoint> other(CEndpoint::StartServer(0, 4));
        ASSERT_NE(other, nullptr);
        SGameAnswer a;
        a.version = c.version;
        a.name = "Other";
        a.ships = 1;
        a.maxShips = 5;
        const bool repeat = c.repeatsNonce;
        other->SetQueryAnswer(IsGameQuery, [a, repeat](const unsigned char* data, size_t length) {
            SGameQuery q;
            SGameAnswer reply = a;
            if (repeat && Decode(data, length, q))
                reply.nonce = q.nonce;
            else
                reply.nonce = q.nonce + 1;
            return Encode(reply);
        });

        // It does answer...
        CAsker asker;
        ASSERT_TRUE(asker.Ok());
        asker.Ask(other->LocalPort(), Concat({QueryMagic, Le32(Version), Le32(Nonce)}));
        ASSERT_EQ(asker.Answers(300).size(), 1u);

        // ...but through two rounds of questions the list stays empty.
        CGameSearch search({"127.0.0.1"}, other->LocalPort());
        const auto start = Clock::now();
        for (int i = 0; i < 40; ++i) {
            search.Poll(start + std::chrono::milliseconds(100 * i));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(search.Games().empty());
    }
}

TEST_F(DiscoveryLoopbackTest, AFloodOfQueriesFromOneAskerGetsItsShare)
{
    host = &net.AddHost("Hal");
    ASSERT_NE(host->net.Server, nullptr);
    HostTick();
    CAsker asker;
    ASSERT_TRUE(asker.Ok());
    for (int i = 0; i < 60; ++i)
        asker.Ask(HostPort(), Concat({QueryMagic, Le32(Version), Le32(Nonce)}));
    EXPECT_EQ(asker.Answers(400).size(), static_cast<size_t>(CEndpoint::MaxQueryAnswersPerSource));
}

} // namespace
