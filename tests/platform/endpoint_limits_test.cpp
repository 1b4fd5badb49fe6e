// What a host takes from one client: packets up to the largest size, messages at a bounded rate, and a bounded
// share of the receive queue while the game does not take packets (as in a modal screen). A client that breaks
// the limits is closed, and the host and its other clients carry on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/endpoint_support.h"

namespace {

struct SSizeCase {
    size_t bytes;
    bool handedOut;
};

class PacketSizeTest : public ::testing::TestWithParam<SSizeCase> {};

// A flood: how many packets of which size, and in what rounds they are sent.
struct SFloodCase {
    const char* what;
    size_t bytes;
    int packets;
};

class FloodTest : public ::testing::TestWithParam<SFloodCase> {};

Bytes Filled(size_t size, unsigned char id)
{
    Bytes b(size, 0x61);
    b[0] = id;
    return b;
}

} // namespace

// A packet larger than MaxPacketBytes is thrown away unread, however it comes (in one datagram or in pieces);
// the connection's next packet still arrives.
TEST_P(PacketSizeTest, OnlyPacketsUpToTheLargestAreHandedOut)
{
    const SSizeCase c = GetParam();
    EndpointPtr host(CEndpoint::StartServer(0, 4));
    ASSERT_NE(host, nullptr);
    RawPeerPtr raw(CRawPeer::Connect(host->LocalPort(), 0));
    ASSERT_TRUE(raw && raw->Welcomed());
    int connection = -1;
    ASSERT_EQ(WaitId(*host, Patience, &connection), ID_NEW_INCOMING_CONNECTION);

    // Unreliable, each in datagrams of its own, so that a packet the host rejects holds nothing up behind it.
    const Bytes big = Filled(c.bytes, 80);
    const Bytes after{81, 1};
    raw->Send({big}, false);
    raw->Service(5);
    raw->Send({after}, false);
    SPacket p;
    ASSERT_TRUE(WaitPacket(*host, Patience, p));
    if (c.handedOut) {
        EXPECT_EQ(p.data, big);
        ASSERT_TRUE(WaitPacket(*host, Patience, p));
    }
    EXPECT_EQ(p.data, after) << "a packet of " << p.length() << " bytes was handed out";
    EXPECT_EQ(host->Receive(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Endpoint, PacketSizeTest,
                         ::testing::Values(SSizeCase{MaxPacketBytes, true}, SSizeCase{MaxPacketBytes + 1, false},
                                           SSizeCase{1200, false}, SSizeCase{6000, false}),
                         [](const ::testing::TestParamInfo<SSizeCase>& info) {
                             return std::to_string(info.param.bytes) + "Bytes";
                         });

// A client that floods the host while the game takes nothing is closed before its share of the queue grows past
// the bound; what it had queued is thrown away, the game hears of it as a lost connection, and another client
// is not disturbed.
TEST_P(FloodTest, TheFlooderIsClosedAndTheQueueStaysBounded)
{
    const SFloodCase c = GetParam();
    EndpointPtr host(CEndpoint::StartServer(0, 4));
    ASSERT_NE(host, nullptr);
    EndpointPtr honest(CEndpoint::Connect("127.0.0.1", host->LocalPort(), 0));
    ASSERT_NE(honest, nullptr);
    ASSERT_EQ(WaitId(*honest, Patience), ID_CONNECTION_REQUEST_ACCEPTED);
    int honestConnection = -1;
    ASSERT_EQ(WaitId(*host, Patience, &honestConnection), ID_NEW_INCOMING_CONNECTION);
    RawPeerPtr flooder(CRawPeer::Connect(host->LocalPort(), 0));
    ASSERT_TRUE(flooder && flooder->Welcomed());
    int flooderConnection = -1;
    ASSERT_EQ(WaitId(*host, Patience, &flooderConnection), ID_NEW_INCOMING_CONNECTION);

    size_t most = 0;
    constexpr int Round = 50;
    for (int sent = 0; sent < c.packets && !flooder->Closed(); sent += Round) {
        flooder->Send(std::vector<Bytes>(Round, Filled(c.bytes, 80)));
        flooder->Service(2);
        most = std::max(most, host->QueuedBytes());
    }
    ASSERT_TRUE(flooder->WaitClosed(Patience)) << "the flooder was not closed";
    EXPECT_EQ(flooder->Notice(), ID_CONNECTION_LOST);
    most = std::max(most, host->QueuedBytes());
    EXPECT_LE(most, CEndpoint::MaxQueuedBytes);
    EXPECT_EQ(host->QueuedBytes(), 0u) << "what the flooder had queued was kept";

    // The game hears of the flooder once, as lost, and nothing of what it sent; the honest client goes on.
    Send(*honest, Bytes{80, 9});
    SPacket p;
    ASSERT_TRUE(WaitPacket(*host, Patience, p));
    EXPECT_EQ(p.connection, flooderConnection);
    EXPECT_EQ(p.data, Bytes{ID_CONNECTION_LOST});
    ASSERT_TRUE(WaitPacket(*host, Patience, p));
    EXPECT_EQ(p.connection, honestConnection);
    EXPECT_EQ(p.data, (Bytes{80, 9}));
    EXPECT_EQ(host->Receive(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Endpoint, FloodTest,
                         ::testing::Values(SFloodCase{"ManySmallMessages", 49, 3000},
                                           SFloodCase{"LargePackets", 500, 300}),
                         [](const ::testing::TestParamInfo<SFloodCase>& info) { return std::string(info.param.what); });

// The rate refills with time: a client that has sent a whole burst may send again a second later, and nothing
// is lost or closed.
TEST(EndpointRate, RefillsWithTime)
{
    EndpointPtr host(CEndpoint::StartServer(0, 4));
    ASSERT_NE(host, nullptr);
    EndpointPtr client(CEndpoint::Connect("127.0.0.1", host->LocalPort(), 0));
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(WaitId(*client, Patience), ID_CONNECTION_REQUEST_ACCEPTED);
    ASSERT_EQ(WaitId(*host, Patience), ID_NEW_INCOMING_CONNECTION);

    // A whole burst, then after a second nearly a second's worth.
    const int counts[] = {CEndpoint::MessageBurst, CEndpoint::MessagesPerSecond * 9 / 10};
    int number = 0;
    std::vector<int> got;
    for (int count : counts) {
        if (number > 0)
            std::this_thread::sleep_for(std::chrono::seconds(1));
        for (int i = 0; i < count; ++i, ++number)
            Send(*client, Bytes{80, static_cast<unsigned char>(number), static_cast<unsigned char>(number >> 8)});
        SPacket p;
        while (static_cast<int>(got.size()) < number && WaitPacket(*host, Patience, p) && p.data.size() == 3)
            got.push_back(p.data[1] | p.data[2] << 8);
    }
    ASSERT_EQ(static_cast<int>(got.size()), number);
    for (int i = 0; i < number; ++i)
        EXPECT_EQ(got[i], i);
    EXPECT_EQ(host->Receive(), nullptr);
}
