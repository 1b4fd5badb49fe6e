// The host's answer to a joiner's search: built per query, sent only to one machine on the host's own networks,
// and limited per asking address as well as in all. The senders are real sockets on loopback addresses; a
// forged sender is made with a raw socket (the tests run as root in a network namespace of their own).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/udp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/datagram.h"
#include "platform/endpoint_support.h"

namespace {

uint32_t Ip(int a, int b, int c, int d)
{
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(c) << 8 |
           static_cast<uint32_t>(d);
}

// A query for these tests: 'Q' and four bytes that the answer must repeat.
bool IsTestQuery(const unsigned char* data, size_t length)
{
    return length == 5 && data[0] == 'Q';
}

Bytes Query(unsigned char nonce)
{
    return Bytes{'Q', nonce, 2, 3, 4};
}

std::vector<unsigned char> Answer(const unsigned char* query, size_t length)
{
    Bytes answer(query, query + length);
    answer[0] = 'A';
    return answer;
}

sockaddr_in Address(const char* dotted, unsigned short port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, dotted, &a.sin_addr);
    return a;
}

// A UDP socket bound to one local address (and a port of the system's choice, or a given one).
class CSocket {
public:
    explicit CSocket(const char* dotted, unsigned short port = 0)
    {
        fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int yes = 1;
        sockaddr_in at = Address(dotted, port);
        ok_ = fd_ >= 0 && setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) == 0 &&
              bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
        socklen_t size = sizeof at;
        if (ok_ && getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size) == 0)
            port_ = ntohs(at.sin_port);
    }
    ~CSocket()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    bool Ok() const { return ok_; }
    unsigned short Port() const { return port_; }
    void Ask(unsigned short hostPort, const Bytes& bytes)
    {
        sockaddr_in to = Address("127.0.0.1", hostPort);
        sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    // Every datagram that has arrived or arrives within `milliseconds`.
    std::vector<Bytes> Answers(int milliseconds)
    {
        std::vector<Bytes> got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            unsigned char buffer[600];
            ssize_t n;
            while ((n = recv(fd_, buffer, sizeof buffer, 0)) >= 0)
                got.emplace_back(buffer, buffer + n);
            if (std::chrono::steady_clock::now() >= end)
                return got;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

private:
    int fd_ = -1;
    bool ok_ = false;
    unsigned short port_ = 0;
};

// Sends one UDP datagram to 127.0.0.1:toPort that claims to come from `from`:fromPort. False when it could not.
bool SendForged(const char* from, unsigned short fromPort, unsigned short toPort, const Bytes& payload)
{
    const int raw = socket(AF_INET, SOCK_RAW, IPPROTO_RAW);
    if (raw < 0)
        return false;
    std::vector<unsigned char> datagram(sizeof(iphdr) + sizeof(udphdr) + payload.size());
    iphdr ip{};
    ip.version = 4;
    ip.ihl = 5;
    ip.ttl = 64;
    ip.protocol = IPPROTO_UDP;
    ip.tot_len = htons(static_cast<uint16_t>(datagram.size()));
    inet_pton(AF_INET, from, &ip.saddr);
    inet_pton(AF_INET, "127.0.0.1", &ip.daddr);
    udphdr udp{};
    udp.source = htons(fromPort);
    udp.dest = htons(toPort);
    udp.len = htons(static_cast<uint16_t>(sizeof(udphdr) + payload.size()));
    std::memcpy(datagram.data(), &ip, sizeof ip);
    std::memcpy(datagram.data() + sizeof ip, &udp, sizeof udp);
    std::memcpy(datagram.data() + sizeof ip + sizeof udp, payload.data(), payload.size());
    sockaddr_in to = Address("127.0.0.1", 0);
    const bool sent = sendto(raw, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to),
                             sizeof to) == static_cast<ssize_t>(datagram.size());
    close(raw);
    return sent;
}

EndpointPtr AnsweringHost()
{
    EndpointPtr host(CEndpoint::StartServer(0, 4));
    if (host)
        host->SetQueryAnswer(IsTestQuery, Answer);
    return host;
}

} // namespace

TEST(QueryAsker, OnlyOneMachineOnTheHostsOwnNetworksIsAnswered)
{
    SLocalNetwork lan;
    lan.address = Ip(192, 168, 1, 20);
    lan.mask = Ip(255, 255, 255, 0);
    lan.broadcast = Ip(192, 168, 1, 255);
    lan.canBroadcast = true;
    SLocalNetwork pointToPoint;   // no mask: only the address itself
    pointToPoint.address = Ip(10, 8, 0, 1);
    SLocalNetwork pair;           // a network of two addresses has no network or broadcast address
    pair.address = Ip(10, 9, 0, 0);
    pair.mask = Ip(255, 255, 255, 254);
    const std::vector<SLocalNetwork> networks{lan, pointToPoint, pair};

    struct {
        uint32_t address;
        bool answered;
    } cases[] = {
        {Ip(127, 0, 0, 1), true},         {Ip(127, 9, 9, 9), true},          {Ip(127, 255, 255, 255), false},
        {Ip(127, 0, 0, 0), false},        {Ip(192, 168, 1, 77), true},       {Ip(192, 168, 1, 20), true},
        {Ip(192, 168, 1, 255), false},    {Ip(192, 168, 1, 0), false},       {Ip(192, 168, 2, 77), false},
        {Ip(10, 8, 0, 1), true},          {Ip(10, 8, 0, 2), false},          {Ip(10, 9, 0, 0), true},
        {Ip(10, 9, 0, 1), true},          {Ip(255, 255, 255, 255), false},   {Ip(224, 0, 0, 1), false},
        {Ip(239, 255, 255, 250), false},  {Ip(240, 0, 0, 1), false},         {Ip(0, 0, 0, 0), false},
        {Ip(8, 8, 8, 8), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnicastOnOwnNetwork(c.address, networks), c.answered) << std::hex << c.address;
    EXPECT_TRUE(UnicastOnOwnNetwork(Ip(127, 0, 0, 1), {}));
    EXPECT_FALSE(UnicastOnOwnNetwork(Ip(192, 168, 1, 77), {}));
}

// The answer is built for each query, so it can repeat what the query carries.
TEST(EndpointQuery, TheAnswerIsBuiltForEachQuery)
{
    EndpointPtr host = AnsweringHost();
    ASSERT_NE(host, nullptr);
    CSocket asker("127.0.0.1");
    ASSERT_TRUE(asker.Ok());
    asker.Ask(host->LocalPort(), Query(7));
    asker.Ask(host->LocalPort(), Query(9));
    asker.Ask(host->LocalPort(), Bytes{'X', 1, 2, 3, 4});   // not a query: ENet's, and not answered
    EXPECT_EQ(asker.Answers(300), (std::vector<Bytes>{{'A', 7, 2, 3, 4}, {'A', 9, 2, 3, 4}}));

    host->SetQueryAnswer(IsTestQuery, CEndpoint::QueryAnswer());
    asker.Ask(host->LocalPort(), Query(8));
    EXPECT_TRUE(asker.Answers(300).empty()) << "answered without an answer";
}

// A query whose sender claims a broadcast or network address is not answered: the answer would reach every
// machine of that network. The same forged query from one machine's address is answered, which shows that the
// forging itself works.
TEST(EndpointQuery, AForgedBroadcastSenderGetsNoAnswer)
{
    EndpointPtr host = AnsweringHost();
    ASSERT_NE(host, nullptr);
    constexpr unsigned short AskerPort = 47191;
    for (const char* from : {"127.255.255.255", "127.0.0.9"}) {
        SCOPED_TRACE(from);
        const bool oneMachine = std::string(from) == "127.0.0.9";
        CSocket listener(from, AskerPort);
        ASSERT_TRUE(listener.Ok());
        ASSERT_TRUE(SendForged(from, AskerPort, host->LocalPort(), Query(5))) << "no raw socket";
        EXPECT_EQ(listener.Answers(300).size(), oneMachine ? 1u : 0u);
    }
}

// One address asking many times a second gets its share, and another address still gets its answer.
TEST(EndpointQuery, OneAskerCannotUseUpTheAnswers)
{
    EndpointPtr host = AnsweringHost();
    ASSERT_NE(host, nullptr);
    CSocket flooder("127.0.0.1"), other("127.0.0.2"), sameMachine("127.0.0.1");
    ASSERT_TRUE(flooder.Ok() && other.Ok() && sameMachine.Ok());
    for (int i = 0; i < 3 * CEndpoint::MaxQueryAnswersPerSecond; ++i)
        flooder.Ask(host->LocalPort(), Query(static_cast<unsigned char>(i)));
    EXPECT_EQ(flooder.Answers(300).size(), static_cast<size_t>(CEndpoint::MaxQueryAnswersPerSource));
    // The limit is per address, not per port.
    sameMachine.Ask(host->LocalPort(), Query(1));
    EXPECT_TRUE(sameMachine.Answers(200).empty());
    other.Ask(host->LocalPort(), Query(2));
    EXPECT_EQ(other.Answers(300), (std::vector<Bytes>{{'A', 2, 2, 3, 4}}));
}

// Many addresses together get no more answers a second than the most in all.
TEST(EndpointQuery, AllAskersTogetherGetAtMostTheMostASecond)
{
    EndpointPtr host = AnsweringHost();
    ASSERT_NE(host, nullptr);
    std::vector<std::unique_ptr<CSocket>> askers;
    for (int i = 1; i <= 8; ++i) {
        askers.push_back(std::make_unique<CSocket>(("127.0.1." + std::to_string(i)).c_str()));
        ASSERT_TRUE(askers.back()->Ok());
    }
    for (auto& asker : askers)
        for (int i = 0; i < CEndpoint::MaxQueryAnswersPerSource; ++i)
            asker->Ask(host->LocalPort(), Query(static_cast<unsigned char>(i)));
    size_t answers = 0;
    for (auto& asker : askers)
        answers += asker->Answers(askers.front() == asker ? 300 : 0).size();
    EXPECT_EQ(answers, static_cast<size_t>(CEndpoint::MaxQueryAnswersPerSecond));
}
