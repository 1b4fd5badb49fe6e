// How long a connection lasts through silence, how the game sees the silence meanwhile, and how a client tells a
// host that ended apart from one that is only out of reach. One client talks to the host through a relay on
// 127.0.0.1 that can go dark, as Wi-Fi does for seconds at a time.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/endpoint_support.h"
#include "support/lossy_relay.h"

namespace {

using play::CLossyRelay;

constexpr int LongPatience = 20000;   // ms; after an outage ENet's backed-off resends take a while

// A host and one client through a relay, both told of the connection.
struct SRelayed {
    EndpointPtr host;
    std::unique_ptr<CLossyRelay> relay;
    EndpointPtr client;
    int connection = -1;

    bool Start()
    {
        host.reset(CEndpoint::StartServer(0, 4));
        if (!host)
            return false;
        relay = std::make_unique<CLossyRelay>(0, host->LocalPort(), 0.0, 1);
        if (!relay->Ok())
            return false;
        client.reset(CEndpoint::Connect("127.0.0.1", relay->Port(), 0));
        return client && WaitId(*client, Patience) == ID_CONNECTION_REQUEST_ACCEPTED &&
               WaitId(*host, Patience, &connection) == ID_NEW_INCOMING_CONNECTION;
    }
};

// Waits until `done` holds or `milliseconds` pass; fails the test when a packet arrives on either side meanwhile.
bool QuietUntil(SRelayed& r, const std::function<bool()>& done, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        for (CEndpoint* e : {r.host.get(), r.client.get()})
            if (SPacket* p = e->Receive()) {
                ADD_FAILURE() << (e == r.host.get() ? "host" : "client") << " got identifier " << int(p->data[0]);
                e->DeallocatePacket(p);
                return false;
            }
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// One message each way gets through.
void ExpectBothWays(SRelayed& r, unsigned char number, int patience)
{
    Send(*r.host, Bytes{75, number});
    Send(*r.client, Bytes{80, number});
    SPacket p;
    ASSERT_TRUE(WaitPacket(*r.client, patience, p));
    EXPECT_EQ(p.data, (Bytes{75, number}));
    ASSERT_TRUE(WaitPacket(*r.host, patience, p));
    EXPECT_EQ(p.data, (Bytes{80, number}));
}

struct SEndCase {
    const char* what;
    std::function<void(SRelayed&)> end;
    unsigned char clientHears;
};

class ConnectionEndTest : public ::testing::TestWithParam<SEndCase> {};

} // namespace

// Only a host that ends on purpose makes its clients hear ID_DISCONNECTION_NOTIFICATION; a host that closes one
// connection, or that is out of reach, makes them hear ID_CONNECTION_LOST (and they may join again).
TEST_P(ConnectionEndTest, TheClientHearsWhetherTheHostEnded)
{
    const SEndCase& c = GetParam();
    SRelayed r;
    ASSERT_TRUE(r.Start());
    r.client->SetTimeout(500);
    c.end(r);
    int connection = -1;
    EXPECT_EQ(WaitId(*r.client, LongPatience, &connection), c.clientHears);
    EXPECT_EQ(connection, 0);
    EXPECT_EQ(r.client->Receive(), nullptr);
    if (r.host) {
        EXPECT_EQ(r.host->Receive(), nullptr) << "the host heard of a connection it closed itself";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endpoint, ConnectionEndTest,
    ::testing::Values(SEndCase{"HostEnds", [](SRelayed& r) { r.host.reset(); }, ID_DISCONNECTION_NOTIFICATION},
                      SEndCase{"HostClosesTheConnection", [](SRelayed& r) { r.host->CloseConnection(r.connection); },
                               ID_CONNECTION_LOST},
                      SEndCase{"HostOutOfReach",
                               [](SRelayed& r) {
                                   r.host->SetTimeout(LongPatience * 2);
                                   r.relay->SetDark(true);
                               },
                               ID_CONNECTION_LOST}),
    [](const ::testing::TestParamInfo<SEndCase>& info) { return std::string(info.param.what); });

// The game sees a connection fall silent long before the connection counts as lost: SilentMs passes half the
// limit on both sides while nobody hears of a loss, and once the air clears both go on as before. Only a silence
// as long as the limit ends the connection.
TEST(EndpointSilence, IsToldLongBeforeTheConnectionCountsAsLost)
{
    constexpr int Limit = 3000;
    SRelayed r;
    ASSERT_TRUE(r.Start());
    r.host->SetTimeout(Limit);
    r.client->SetTimeout(Limit);
    EXPECT_GE(r.host->SilentMs(r.connection), 0);
    EXPECT_LT(r.host->SilentMs(r.connection), Limit / 2);
    EXPECT_EQ(r.host->SilentMs(r.connection + 1), -1) << "no such connection";

    r.relay->SetDark(true);
    ASSERT_TRUE(QuietUntil(
        r, [&] { return r.host->SilentMs(r.connection) >= Limit / 2 && r.client->SilentMs(0) >= Limit / 2; },
        Patience));
    r.relay->SetDark(false);
    ExpectBothWays(r, 1, LongPatience);
    EXPECT_LT(r.host->SilentMs(r.connection), Limit / 2);
    EXPECT_LT(r.client->SilentMs(0), Limit / 2);

    r.relay->SetDark(true);
    int connection = -1;
    EXPECT_EQ(WaitId(*r.host, LongPatience, &connection), ID_CONNECTION_LOST);
    EXPECT_EQ(connection, r.connection);
    EXPECT_EQ(WaitId(*r.client, LongPatience), ID_CONNECTION_LOST);
    EXPECT_EQ(r.host->SilentMs(r.connection), -1);
    EXPECT_EQ(r.client->SilentMs(0), -1);
}

// With the default limits an outage of nine seconds (which used to drop a player after five to eight) drops
// nobody. A message sent during it goes out again at least once a second however long the outage lasts (ENet
// alone waits twice as long before each try), so once the air clears play goes on at once: the air clears just
// after a try was lost, when ENet alone would wait about as long again as the outage has lasted.
TEST(EndpointSilence, TheDefaultLimitOutlastsANineSecondOutageAndPlayGoesOnAtOnce)
{
    SRelayed r;
    ASSERT_TRUE(r.Start());
    ExpectBothWays(r, 1, Patience);
    r.relay->SetDark(true);
    Send(*r.client, Bytes{80, 2});
    QuietUntil(r, [] { return false; }, 9000);   // fails the test if either side hears of a loss meanwhile
    const auto sinceTry = [&] { return std::chrono::steady_clock::now() - r.relay->LastFromClient(); };
    ASSERT_TRUE(QuietUntil(r, [&] { return sinceTry() < std::chrono::milliseconds(20); }, LongPatience));
    r.relay->SetDark(false);
    const auto clear = std::chrono::steady_clock::now();
    SPacket p;
    ASSERT_TRUE(WaitPacket(*r.host, LongPatience, p));
    const double after = SecondsSince(clear);
    EXPECT_EQ(p.data, (Bytes{80, 2}));
    EXPECT_LT(after, 3.0) << "the next try came only after a wait as long as the outage";
    ExpectBothWays(r, 3, Patience);
    std::printf("[ outage ] a message sent in the dark arrived %.2f s after the air cleared\n", after);
}
