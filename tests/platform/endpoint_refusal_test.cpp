// A host turning clients away: for another version when they connect, or later for a reason of the game's.
// The client learns why at once, and the host and its other clients carry on as if nothing had happened.
#include <gtest/gtest.h>

#include <vector>

#include "platform/endpoint_support.h"

namespace {

constexpr unsigned Version = 7;

} // namespace

TEST(EndpointRefusal, AClientOfAnotherVersionIsToldAtOnceAndNeverReported)
{
    EndpointPtr server(CEndpoint::StartServer(0, 4, Version));
    ASSERT_NE(server, nullptr);
    for (unsigned version : {Version - 1, Version + 1, 0u}) {
        SCOPED_TRACE(version);
        const auto start = std::chrono::steady_clock::now();
        EndpointPtr other(CEndpoint::Connect("127.0.0.1", server->LocalPort(), 0, version));
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(WaitId(*other, Patience), ID_INCOMPATIBLE_PROTOCOL_VERSION);
        EXPECT_LT(SecondsSince(start), 2.0);   // an answer, not a time-out
        EXPECT_EQ(server->Receive(), nullptr) << "the host must not report a client of another version";
    }
    EndpointPtr same(CEndpoint::Connect("127.0.0.1", server->LocalPort(), 0, Version));
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(WaitId(*same, Patience), ID_CONNECTION_REQUEST_ACCEPTED);
    EXPECT_EQ(WaitId(*server, Patience), ID_NEW_INCOMING_CONNECTION);
}

TEST(EndpointRefusal, TheHostTurnsAJoinedClientAwayWithAReason)
{
    EndpointPtr server(CEndpoint::StartServer(0, 4));
    ASSERT_NE(server, nullptr);
    EndpointPtr stays(CEndpoint::Connect("127.0.0.1", server->LocalPort(), 0));
    ASSERT_NE(stays, nullptr);
    ASSERT_EQ(WaitId(*stays, Patience), ID_CONNECTION_REQUEST_ACCEPTED);
    ASSERT_EQ(WaitId(*server, Patience), ID_NEW_INCOMING_CONNECTION);

    for (unsigned char why : {ID_NAME_TAKEN, ID_NO_FREE_INCOMING_CONNECTIONS, ID_INCOMPATIBLE_PROTOCOL_VERSION}) {
        SCOPED_TRACE(static_cast<int>(why));
        EndpointPtr refused(CEndpoint::Connect("127.0.0.1", server->LocalPort(), 0));
        ASSERT_NE(refused, nullptr);
        ASSERT_EQ(WaitId(*refused, Patience), ID_CONNECTION_REQUEST_ACCEPTED);
        int connection = -1;
        ASSERT_EQ(WaitId(*server, Patience, &connection), ID_NEW_INCOMING_CONNECTION);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(server->Refuse(connection, why));
        EXPECT_EQ(WaitId(*refused, Patience), why);
        EXPECT_LT(SecondsSince(start), 2.0);

        // Nothing of the refused client reaches the host any more, and nothing of the host reaches it.
        Send(*refused, Bytes{80, 1});
        Send(*stays, Bytes{80, 2});
        SPacket p;
        ASSERT_TRUE(WaitPacket(*server, Patience, p));
        EXPECT_EQ(p.data, (Bytes{80, 2})) << "the host reports nothing of the refused client";
        Send(*server, Bytes{75, 3});
        ASSERT_TRUE(WaitPacket(*stays, Patience, p));
        EXPECT_EQ(p.data, (Bytes{75, 3}));
        EXPECT_EQ(refused->Receive(), nullptr);
    }
    EXPECT_FALSE(server->Refuse(0, ID_CONNECTION_LOST)) << "only a refusal's reasons";
    EXPECT_FALSE(stays->Refuse(0, ID_NAME_TAKEN)) << "only the host refuses";
}
