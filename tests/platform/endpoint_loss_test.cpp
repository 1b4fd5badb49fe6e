// Endpoints over a lossy path: a small relay on 127.0.0.1 stands between one client and the host and throws
// away a share of the datagrams in each direction, or all of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "net/messages.h"
#include "platform/endpoint_support.h"
#include "support/lossy_relay.h"

namespace {

using play::CLossyRelay;

constexpr int LossPatience = 20000;   // ms; loss stretches every exchange

struct SLossCase {
    double drop;
    unsigned short hostPort;
};

class EndpointLossTest : public ::testing::TestWithParam<SLossCase> {};

} // namespace

// The join exchange and a long stream each way get through whole and in order.
TEST_P(EndpointLossTest, JoinAndStreamsArriveWholeAndInOrder)
{
    const SLossCase loss = GetParam();
    const auto start = std::chrono::steady_clock::now();
    EndpointPtr server(CEndpoint::StartServer(loss.hostPort, 4));
    ASSERT_NE(server, nullptr);
    CLossyRelay relay(loss.hostPort + 1, loss.hostPort, loss.drop, 1234);
    ASSERT_TRUE(relay.Ok());
    EndpointPtr client(CEndpoint::Connect("127.0.0.1", loss.hostPort + 1, 0));
    ASSERT_NE(client, nullptr);

    ASSERT_EQ(WaitId(*client, LossPatience), ID_CONNECTION_REQUEST_ACCEPTED);
    ASSERT_EQ(WaitId(*server, LossPatience), ID_NEW_INCOMING_CONNECTION);
    SPlayerJoin join;
    join.x = 3; join.y = 11; join.name = "Flask";
    ASSERT_TRUE(SendMessage(*client, Encode(join)));

    SPacket p;
    ASSERT_TRUE(WaitPacket(*server, LossPatience, p));
    SPlayerJoin joined;
    ASSERT_TRUE(Decode(p.data.data(), p.length(), joined));
    EXPECT_EQ(joined.name, "Flask");
    // The join reply: index, the roster, the turn; then the two streams at the same time.
    SSetPlayerId id;
    id.index = 1;
    SendMessage(*server, Encode(id));
    for (int i = 0; i < 2; ++i) {
        SPlayerInfo info;
        info.name = i == 0 ? "Host" : "Flask"; info.index = i; info.x = i; info.y = i;
        SendMessage(*server, Encode(info));
    }
    STurnState turn;
    turn.turn = 0; turn.turnNR = 4;
    SendMessage(*server, Encode(turn));
    // Sent in short bursts, so that the streams spread over many datagrams and many of them are lost. A client
    // sends what a host takes from it at once.
    constexpr int Count = 500;
    constexpr int FromClient = CEndpoint::MessageBurst;
    for (int i = 0; i < Count; ++i) {
        SShipState s;
        s.index = i;
        SendMessage(*server, Encode(s));
        s.gold = i;
        if (i < FromClient)
            SendMessage(*client, Encode(s));
        if (i % 5 == 4)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    const std::vector<unsigned char> replyOrder = {ID_SET_PLAYER_ID, ID_PLAYER_INFO, ID_PLAYER_INFO, ID_TURN_STATE};
    for (size_t i = 0; i < replyOrder.size(); ++i) {
        ASSERT_TRUE(WaitPacket(*client, LossPatience, p)) << i;
        EXPECT_EQ(p.data[0], replyOrder[i]) << i;
    }
    std::vector<int> atClient, atServer, expected, expectedFromClient;
    SShipState s;
    while (atClient.size() < Count && WaitPacket(*client, LossPatience, p) && Decode(p.data.data(), p.length(), s))
        atClient.push_back(s.index);
    while (atServer.size() < FromClient && WaitPacket(*server, LossPatience, p) &&
           Decode(p.data.data(), p.length(), s))
        atServer.push_back(s.gold);
    for (int i = 0; i < Count; ++i)
        expected.push_back(i);
    expectedFromClient.assign(expected.begin(), expected.begin() + FromClient);
    EXPECT_EQ(atClient, expected);
    EXPECT_EQ(atServer, expectedFromClient);
    EXPECT_GT(relay.Dropped(), 0);
    std::printf("[ loss %2.0f%% ] %.2f s, %ld datagrams forwarded, %ld dropped\n", loss.drop * 100,
                SecondsSince(start), relay.Forwarded(), relay.Dropped());
}

INSTANTIATE_TEST_SUITE_P(Endpoint, EndpointLossTest,
                         ::testing::Values(SLossCase{0.10, 47140}, SLossCase{0.30, 47142}),
                         [](const ::testing::TestParamInfo<SLossCase>& info) {
                             return "Drop" + std::to_string(static_cast<int>(info.param.drop * 100));
                         });

// When nothing gets through any more, both sides report the connection as lost (not as closed).
TEST(EndpointSilence, BothSidesReportTheConnectionLost)
{
    EndpointPtr server(CEndpoint::StartServer(47144, 4));
    ASSERT_NE(server, nullptr);
    CLossyRelay relay(47145, 47144, 0.0, 1);
    ASSERT_TRUE(relay.Ok());
    EndpointPtr client(CEndpoint::Connect("127.0.0.1", 47145, 0));
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(WaitId(*client, 5000), ID_CONNECTION_REQUEST_ACCEPTED);
    ASSERT_EQ(WaitId(*server, 5000), ID_NEW_INCOMING_CONNECTION);
    server->SetTimeout(1000);
    client->SetTimeout(1000);

    const auto start = std::chrono::steady_clock::now();
    relay.DropAll();
    int connection = -1;
    EXPECT_EQ(WaitId(*server, 10000, &connection), ID_CONNECTION_LOST);
    EXPECT_EQ(connection, 0);
    EXPECT_EQ(WaitId(*client, 10000), ID_CONNECTION_LOST);
    std::printf("[ silence ] both sides reported the loss after %.2f s\n", SecondsSince(start));
}
