// Real endpoints talking over 127.0.0.1 within one process. Every test has its own host port (471xx), so
// that tests running side by side, or a game running on this machine, do not meet.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <string>
#include <vector>

#include "platform/endpoint_support.h"

namespace {


// A game-like message: an identifier and a running number.
Bytes Message(unsigned char id, int number)
{
    return Bytes{id, static_cast<unsigned char>(number), static_cast<unsigned char>(number >> 8), 0x5A};
}

int NumberOf(const SPacket& p)
{
    return p.data.size() < 3 ? -1 : p.data[1] | (p.data[2] << 8);
}

class EndpointTest : public ::testing::Test {
protected:
    // Connects a client from a port of the system's choice and waits until both sides report it.
    EndpointPtr Join(CEndpoint& server, int expectedConnection, const char* address = "127.0.0.1")
    {
        EndpointPtr client(CEndpoint::Connect(address, server.LocalPort(), 0));
        EXPECT_NE(client, nullptr);
        if (!client)
            return client;
        int connection = -1;
        EXPECT_EQ(WaitId(server, Patience, &connection), ID_NEW_INCOMING_CONNECTION);
        EXPECT_EQ(connection, expectedConnection);
        EXPECT_EQ(WaitId(*client, Patience, &connection), ID_CONNECTION_REQUEST_ACCEPTED);
        EXPECT_EQ(connection, 0);
        return client;
    }
};

} // namespace

TEST_F(EndpointTest, ClientsAreAcceptedAndNamedByConnection)
{
    EndpointPtr server(CEndpoint::StartServer(47100, 4));
    ASSERT_NE(server, nullptr);
    EXPECT_TRUE(server->IsServer());
    EXPECT_EQ(server->LocalPort(), 47100);
    EndpointPtr a = Join(*server, 0);
    EndpointPtr b = Join(*server, 1, "localhost");
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->IsServer());
    EXPECT_EQ(server->PeerAddress(0), "127.0.0.1");
    EXPECT_EQ(server->PeerAddress(1), "127.0.0.1");
    EXPECT_EQ(server->PeerAddress(2), "");
    EXPECT_EQ(a->PeerAddress(0), "127.0.0.1");

    ASSERT_TRUE(Send(*b, Message(80, 2)));
    ASSERT_TRUE(Send(*a, Message(80, 1)));
    // Which client a message came from is the connection it arrives on, whatever the order of arrival.
    for (int i = 0; i < 2; ++i) {
        SPacket p;
        ASSERT_TRUE(WaitPacket(*server, Patience, p));
        EXPECT_EQ(p.data, Message(80, p.connection + 1));
    }
    EXPECT_EQ(server->Receive(), nullptr);
    EXPECT_EQ(a->Receive(), nullptr);
}

TEST_F(EndpointTest, HostSendsToOneToAllOrToAllButOne)
{
    EndpointPtr server(CEndpoint::StartServer(47101, 4));
    ASSERT_NE(server, nullptr);
    EndpointPtr c[3] = {Join(*server, 0), Join(*server, 1), Join(*server, 2)};
    ASSERT_TRUE(c[0] && c[1] && c[2]);

    Send(*server, Message(75, 1), 1, true);    // everybody but connection 1
    Send(*server, Message(75, 2), 2, false);   // connection 2 alone
    Send(*server, Message(75, 3));             // everybody
    // Messages arrive in the order sent, so each client's sequence shows exactly what reached it.
    const std::vector<std::vector<int>> expected = {{1, 3}, {3}, {1, 2, 3}};
    for (int i = 0; i < 3; ++i) {
        std::vector<int> got;
        SPacket p;
        while (got.size() < expected[i].size() && WaitPacket(*c[i], Patience, p)) {
            EXPECT_EQ(p.connection, 0);
            got.push_back(NumberOf(p));
        }
        EXPECT_EQ(got, expected[i]) << "client " << i;
    }
    // Connection 1 alone, then all: client 1's next message must be the targeted one.
    Send(*server, Message(75, 4), 1, false);
    Send(*server, Message(75, 5));
    SPacket p;
    ASSERT_TRUE(WaitPacket(*c[1], Patience, p));
    EXPECT_EQ(NumberOf(p), 4);
    ASSERT_TRUE(WaitPacket(*c[0], Patience, p));
    EXPECT_EQ(NumberOf(p), 5);

    // A target that names no connection reaches nobody and harms nothing.
    EXPECT_TRUE(Send(*server, Message(75, 6), 9, false));
    Send(*server, Message(75, 7), 9, true);
    ASSERT_TRUE(WaitPacket(*c[2], Patience, p));
    EXPECT_EQ(NumberOf(p), 5);
    ASSERT_TRUE(WaitPacket(*c[2], Patience, p));
    EXPECT_EQ(NumberOf(p), 7);
}

// A client may send as much at once as the host takes from it in a burst; the host sends more.
TEST_F(EndpointTest, LongStreamsEachWayArriveCompleteAndInOrder)
{
    EndpointPtr server(CEndpoint::StartServer(47102, 4));
    ASSERT_NE(server, nullptr);
    EndpointPtr client = Join(*server, 0);
    ASSERT_NE(client, nullptr);
    constexpr int FromHost = 500;
    constexpr int FromClient = CEndpoint::MessageBurst;
    for (int i = 0; i < FromHost; ++i) {
        if (i < FromClient)
            Send(*client, Message(80, i));
        Send(*server, Message(80, 10000 + i));
    }
    std::vector<int> atServer, atClient;
    SPacket p;
    while (atServer.size() < FromClient && WaitPacket(*server, Patience, p)) {
        EXPECT_EQ(p.connection, 0);
        atServer.push_back(NumberOf(p));
    }
    while (atClient.size() < FromHost && WaitPacket(*client, Patience, p))
        atClient.push_back(NumberOf(p));
    std::vector<int> sent, sentBack;
    for (int i = 0; i < FromHost; ++i) {
        if (i < FromClient)
            sent.push_back(i);
        sentBack.push_back(10000 + i);
    }
    EXPECT_EQ(atServer, sent);
    EXPECT_EQ(atClient, sentBack);
}

TEST_F(EndpointTest, FullGameTurnsAFurtherClientAwayAtOnce)
{
    EndpointPtr server(CEndpoint::StartServer(47103, 4));
    ASSERT_NE(server, nullptr);
    std::vector<EndpointPtr> clients;
    for (int i = 0; i < 4; ++i)
        clients.push_back(Join(*server, i));

    const auto start = std::chrono::steady_clock::now();
    EndpointPtr fifth(CEndpoint::Connect("127.0.0.1", 47103, 0));
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(WaitId(*fifth, Patience), ID_NO_FREE_INCOMING_CONNECTIONS);
    EXPECT_LT(SecondsSince(start), 2.0);   // an answer, not a time-out
    EXPECT_EQ(fifth->Receive(), nullptr);
    EXPECT_FALSE(server->Receive()) << "the host must not report the refused client";

    // What the refused client sends goes nowhere; the four keep playing.
    Send(*fifth, Message(80, 99));
    Send(*clients[3], Message(80, 3));
    SPacket p;
    ASSERT_TRUE(WaitPacket(*server, Patience, p));
    EXPECT_EQ(p.connection, 3);
    EXPECT_EQ(NumberOf(p), 3);
    Send(*server, Message(75, 7));
    for (auto& c : clients) {
        ASSERT_TRUE(WaitPacket(*c, Patience, p));
        EXPECT_EQ(NumberOf(p), 7);
    }
    EXPECT_EQ(fifth->Receive(), nullptr);

    // Once a player leaves there is room again, and the newcomer gets a number never used before.
    clients[1].reset();
    int connection = -1;
    EXPECT_EQ(WaitId(*server, Patience, &connection), ID_DISCONNECTION_NOTIFICATION);
    EXPECT_EQ(connection, 1);
    EndpointPtr late = Join(*server, 4);
    EXPECT_NE(late, nullptr);
}

TEST_F(EndpointTest, ClientLeavingIsReportedAfterItsLastMessages)
{
    EndpointPtr server(CEndpoint::StartServer(47104, 4));
    ASSERT_NE(server, nullptr);
    EndpointPtr stays = Join(*server, 0);
    EndpointPtr leaves = Join(*server, 1);
    ASSERT_TRUE(stays && leaves);
    for (int i = 0; i < 100; ++i)
        Send(*leaves, Message(80, i));
    leaves.reset();   // at once: what was queued must still arrive

    SPacket p;
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(WaitPacket(*server, Patience, p)) << i;
        EXPECT_EQ(p.connection, 1);
        EXPECT_EQ(NumberOf(p), i);
    }
    int connection = -1;
    EXPECT_EQ(WaitId(*server, Patience, &connection), ID_DISCONNECTION_NOTIFICATION);
    EXPECT_EQ(connection, 1);
    EXPECT_EQ(server->PeerAddress(1), "");

    // The departed connection is gone from broadcasts; the other client still hears the host.
    Send(*server, Message(75, 1));
    ASSERT_TRUE(WaitPacket(*stays, Patience, p));
    EXPECT_EQ(NumberOf(p), 1);
}

TEST_F(EndpointTest, HostClosingIsReportedToClientsPromptly)
{
    EndpointPtr server(CEndpoint::StartServer(47105, 4));
    ASSERT_NE(server, nullptr);
    EndpointPtr a = Join(*server, 0);
    EndpointPtr b = Join(*server, 1);
    ASSERT_TRUE(a && b);
    Send(*server, Message(79, 1));

    const auto start = std::chrono::steady_clock::now();
    server.reset();
    for (CEndpoint* c : {a.get(), b.get()}) {
        SPacket p;
        ASSERT_TRUE(WaitPacket(*c, Patience, p));
        EXPECT_EQ(NumberOf(p), 1) << "the last message arrives before the goodbye";
        EXPECT_EQ(WaitId(*c, Patience), ID_DISCONNECTION_NOTIFICATION);
    }
    EXPECT_LT(SecondsSince(start), 3.0);
    // Nothing goes anywhere now, and nothing breaks.
    EXPECT_TRUE(Send(*a, Message(80, 2)));
}

TEST_F(EndpointTest, AttemptWithoutHostFails)
{
    // Nobody listens at 47106.
    EndpointPtr client(CEndpoint::Connect("127.0.0.1", 47106, 0));
    ASSERT_NE(client, nullptr);
    client->SetTimeout(500);
    EXPECT_EQ(WaitId(*client, 10000), ID_CONNECTION_ATTEMPT_FAILED);
    EXPECT_EQ(client->Receive(), nullptr);

    // An address that cannot be looked up ends the same way, without waiting.
    EndpointPtr nowhere(CEndpoint::Connect("", 47106, 0));
    ASSERT_NE(nowhere, nullptr);
    EXPECT_EQ(WaitId(*nowhere, Patience), ID_CONNECTION_ATTEMPT_FAILED);
}

TEST_F(EndpointTest, TakenPortsAreHandledAtStart)
{
    EndpointPtr server(CEndpoint::StartServer(47107, 4));
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(CEndpoint::StartServer(47107, 4), nullptr);

    // A client whose own port is taken moves to the next free one, and still connects.
    EndpointPtr client(CEndpoint::Connect("127.0.0.1", 47107, 47107));
    ASSERT_NE(client, nullptr);
    EXPECT_GT(client->LocalPort(), 47107);
    EXPECT_EQ(WaitId(*client, Patience), ID_CONNECTION_REQUEST_ACCEPTED);
    EndpointPtr second(CEndpoint::Connect("127.0.0.1", 47107, client->LocalPort()));
    ASSERT_NE(second, nullptr);
    EXPECT_GT(second->LocalPort(), client->LocalPort());

    // At the top of the game's client ports the search wraps round to the first of them.
    EndpointPtr top(CEndpoint::Connect("127.0.0.1", 47107, 60100));
    ASSERT_NE(top, nullptr);
    EndpointPtr wrapped(CEndpoint::Connect("127.0.0.1", 47107, 60100));
    ASSERT_NE(wrapped, nullptr);
    EXPECT_GE(wrapped->LocalPort(), 60001);
    EXPECT_LT(wrapped->LocalPort(), 60100);
    EXPECT_EQ(WaitId(*wrapped, Patience), ID_CONNECTION_REQUEST_ACCEPTED);
}

TEST_F(EndpointTest, SendTakesOnlyGameMessagesUpToTheLargestPacket)
{
    EndpointPtr server(CEndpoint::StartServer(47108, 4));
    ASSERT_NE(server, nullptr);
    EndpointPtr client = Join(*server, 0);
    ASSERT_NE(client, nullptr);

    const unsigned char fakeNotice[] = {ID_DISCONNECTION_NOTIFICATION};
    const unsigned char belowGame[] = {ID_FIRST_GAME_MESSAGE - 1, 1, 2};
    EXPECT_FALSE(client->Send(fakeNotice, 1, HIGH_PRIORITY, RELIABLE, 0, 0, false));
    EXPECT_FALSE(client->Send(belowGame, 3, HIGH_PRIORITY, RELIABLE, 0, 0, false));
    EXPECT_FALSE(client->Send(belowGame, 0, HIGH_PRIORITY, RELIABLE, 0, 0, false));
    EXPECT_FALSE(client->Send(nullptr, 5, HIGH_PRIORITY, RELIABLE, 0, 0, false));
    Bytes tooLarge(MaxPacketBytes + 1, 0x50);
    EXPECT_FALSE(Send(*client, tooLarge));

    Bytes largest(MaxPacketBytes);
    for (size_t i = 0; i < largest.size(); ++i)
        largest[i] = static_cast<unsigned char>(0x48 + i % 97);
    ASSERT_TRUE(Send(*client, largest));
    SPacket p;
    ASSERT_TRUE(WaitPacket(*server, Patience, p));
    EXPECT_EQ(p.data, largest);
    EXPECT_EQ(p.length(), MaxPacketBytes);
    EXPECT_EQ(server->Receive(), nullptr);
}

TEST(EndpointAddresses, ListsDottedAddressesOthersCanReach)
{
    const std::vector<std::string> addresses = LocalAddresses();
    ASSERT_FALSE(addresses.empty());
    for (const std::string& a : addresses) {
        in_addr parsed;
        EXPECT_EQ(inet_pton(AF_INET, a.c_str(), &parsed), 1) << a;
        if (addresses.size() > 1 || a != "127.0.0.1") {
            EXPECT_NE(a.rfind("127.", 0), 0u) << "loopback listed: " << a;
        }
    }
}
