// A host that takes a join message: a connection is a mere candidate until the game marks it joined. What a
// candidate may send and hear, how long it may stay, that candidates never fill the game, and that a connection
// the game refused or closed is silent from that moment, whatever it had already sent.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/endpoint_support.h"

namespace {

// How the game ends a connection, and what the client learns of it.
struct SEndCase {
    const char* what;
    std::function<void(CEndpoint&, int)> end;
    unsigned char clientHears;
};

class EndedConnectionTest : public ::testing::TestWithParam<SEndCase> {};

} // namespace

// Two joins in one datagram: the first is refused (or its connection closed), and the second, which the host
// had received with it, is never handed out, nor anything else from that connection.
TEST_P(EndedConnectionTest, NothingMoreIsHandedOutEvenFromTheSameDatagram)
{
    const SEndCase& c = GetParam();
    EndpointPtr host = JoiningHost();
    ASSERT_NE(host, nullptr);
    int witnessConnection = -1;
    EndpointPtr witness = Joined(*host, witnessConnection, "Starbuck");
    ASSERT_NE(witness, nullptr);

    RawPeerPtr raw(CRawPeer::Connect(host->LocalPort(), 0));
    ASSERT_TRUE(raw && raw->Welcomed());
    int connection = -1;
    ASSERT_EQ(WaitId(*host, Patience, &connection), ID_NEW_INCOMING_CONNECTION);
    raw->Send({JoinAs("Starbuck"), JoinAs("Zed"), Bytes{80, 1}});

    SPacket p;
    ASSERT_TRUE(WaitPacket(*host, Patience, p));
    EXPECT_EQ(p.connection, connection);
    EXPECT_EQ(p.data, JoinAs("Starbuck"));
    c.end(*host, connection);
    ASSERT_TRUE(raw->WaitClosed(Patience));
    EXPECT_EQ(raw->Notice(), c.clientHears);

    // The witness speaks after all of that had arrived: the next packet the host hands out is the witness's.
    Send(*witness, Bytes{80, 2});
    ASSERT_TRUE(WaitPacket(*host, Patience, p));
    EXPECT_EQ(p.connection, witnessConnection) << "from the ended connection: identifier " << int(p.data[0]);
    EXPECT_EQ(p.data, (Bytes{80, 2}));
    EXPECT_EQ(host->Receive(), nullptr);
    EXPECT_EQ(host->PeerAddress(connection), "");
}

INSTANTIATE_TEST_SUITE_P(
    Endpoint, EndedConnectionTest,
    ::testing::Values(
        SEndCase{"Refused", [](CEndpoint& h, int c) { EXPECT_TRUE(h.Refuse(c, ID_NAME_TAKEN)); }, ID_NAME_TAKEN},
        SEndCase{"Closed", [](CEndpoint& h, int c) { h.CloseConnection(c); }, ID_CONNECTION_LOST}),
    [](const ::testing::TestParamInfo<SEndCase>& info) { return std::string(info.param.what); });

// Four connections that never join do not keep a fifth out of a game for four clients: it is welcomed, joins
// and is answered.
TEST(EndpointCandidates, FourThatNeverJoinDoNotKeepAJoinerOut)
{
    EndpointPtr host = JoiningHost(4);
    ASSERT_NE(host, nullptr);
    std::vector<EndpointPtr> squatters;
    for (int i = 0; i < 4; ++i) {
        int connection = -1;
        squatters.push_back(Welcomed(*host, connection));
        ASSERT_NE(squatters.back(), nullptr) << i;
    }
    int connection = -1;
    EndpointPtr joiner = Joined(*host, connection, "Queequeg");
    EXPECT_NE(joiner, nullptr) << "the joiner was kept out by connections that never joined";
}

// Candidates that do not join in time are closed; each side hears of it as of a lost connection. A joined
// client stays.
TEST(EndpointCandidates, ThoseThatDoNotJoinInTimeAreClosed)
{
    EndpointPtr host = JoiningHost(4);
    ASSERT_NE(host, nullptr);
    int joinedConnection = -1;
    EndpointPtr joined = Joined(*host, joinedConnection, "Flask");
    ASSERT_NE(joined, nullptr);
    host->SetJoinTimeout(300);

    std::set<int> squatterConnections;
    std::vector<EndpointPtr> squatters;
    for (int i = 0; i < 2; ++i) {
        int connection = -1;
        squatters.push_back(Welcomed(*host, connection));
        ASSERT_NE(squatters.back(), nullptr);
        squatterConnections.insert(connection);
    }
    for (auto& squatter : squatters)
        EXPECT_EQ(WaitId(*squatter, Patience), ID_CONNECTION_LOST);
    std::set<int> lost;
    for (int i = 0; i < 2; ++i) {
        int connection = -1;
        EXPECT_EQ(WaitId(*host, Patience, &connection), ID_CONNECTION_LOST);
        lost.insert(connection);
    }
    EXPECT_EQ(lost, squatterConnections);

    // The joined client was not touched: both ways still work.
    Send(*joined, Bytes{80, 7});
    SPacket p;
    ASSERT_TRUE(WaitPacket(*host, Patience, p));
    EXPECT_EQ(p.connection, joinedConnection);
    EXPECT_EQ(p.data, (Bytes{80, 7}));
    Send(*host, Bytes{75, 8});
    ASSERT_TRUE(WaitPacket(*joined, Patience, p));
    EXPECT_EQ(p.data, (Bytes{75, 8}));
}

// Connection attempts that never complete their handshake (a forged or broken sender that does not answer)
// take ENet's whole table for a moment, but not for longer than the join time: a real joiner gets in.
TEST(EndpointCandidates, HalfMadeAttemptsDoNotFillTheHostForLong)
{
    EndpointPtr host = JoiningHost(4);
    ASSERT_NE(host, nullptr);
    host->SetJoinTimeout(300);
    for (int i = 0; i < CEndpoint::PeerSlots + 8; ++i) {
        RawPeerPtr attempt(CRawPeer::Connect(host->LocalPort(), 0, "127.0.0.1", 0));
        ASSERT_NE(attempt, nullptr);
        attempt->Send({});   // the request goes out; the host's answer finds nobody
    }
    int connection = -1;
    EndpointPtr joiner = Joined(*host, connection, "Fedallah");
    EXPECT_NE(joiner, nullptr) << "half-made attempts kept the joiner out";
}

// The game-full answer at connect counts joined clients only, and still lets in the machine of a joined client,
// which may be that player coming back.
TEST(EndpointCandidates, OnlyJoinedClientsFillTheGame)
{
    EndpointPtr host = JoiningHost(2);
    ASSERT_NE(host, nullptr);
    int first = -1, second = -1;
    EndpointPtr a = Joined(*host, first, "Ahab");
    EndpointPtr b = Joined(*host, second, "Stubb");
    ASSERT_TRUE(a && b);

    RawPeerPtr other(CRawPeer::Connect(host->LocalPort(), 0, "127.0.0.2"));
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->WaitClosed(Patience));
    EXPECT_EQ(other->Notice(), ID_NO_FREE_INCOMING_CONNECTIONS);

    int connection = -1;
    EndpointPtr sameMachine = Welcomed(*host, connection);
    EXPECT_NE(sameMachine, nullptr) << "the machine of a joined client was turned away";
    // The game tells a machine coming back by its address, whatever its port.
    EXPECT_EQ(host->PeerAddress(connection), host->PeerAddress(second));

    // Once a joined client leaves there is room for another machine.
    a.reset();
    int gone = -1;
    EXPECT_EQ(WaitId(*host, Patience, &gone), ID_DISCONNECTION_NOTIFICATION);
    EXPECT_EQ(gone, first);
    RawPeerPtr later(CRawPeer::Connect(host->LocalPort(), 0, "127.0.0.2"));
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(later->Welcomed());
    int laterConnection = -1;
    ASSERT_EQ(WaitId(*host, Patience, &laterConnection), ID_NEW_INCOMING_CONNECTION);
    EXPECT_EQ(host->PeerAddress(laterConnection), "127.0.0.2");
    EXPECT_EQ(host->PeerAddress(second), "127.0.0.1");
}

// Before it is marked joined, a connection may send its join and nothing else.
TEST(EndpointCandidates, MaySendOnlyTheirJoin)
{
    EndpointPtr host = JoiningHost();
    ASSERT_NE(host, nullptr);
    RawPeerPtr raw(CRawPeer::Connect(host->LocalPort(), 0));
    ASSERT_TRUE(raw && raw->Welcomed());
    int connection = -1;
    ASSERT_EQ(WaitId(*host, Patience, &connection), ID_NEW_INCOMING_CONNECTION);

    raw->Send({Bytes{80, 1}, Bytes{ID_DISCONNECTION_NOTIFICATION}, JoinAs("Pip"), Bytes{80, 2}});
    SPacket p;
    ASSERT_TRUE(WaitPacket(*host, Patience, p));
    EXPECT_EQ(p.connection, connection);
    EXPECT_EQ(p.data, JoinAs("Pip"));

    host->MarkJoined(connection);
    Send(*host, Bytes{77, 1}, connection, false);
    ASSERT_TRUE(raw->WaitReceived(1, Patience));
    raw->Send({Bytes{80, 3}});
    ASSERT_TRUE(WaitPacket(*host, Patience, p));
    EXPECT_EQ(p.data, (Bytes{80, 3})) << "a message sent before the join was marked was handed out";
    EXPECT_EQ(host->Receive(), nullptr);
}

// A broadcast reaches joined connections only; a connection marked joined hears the next one.
TEST(EndpointCandidates, HearNoBroadcasts)
{
    EndpointPtr host = JoiningHost();
    ASSERT_NE(host, nullptr);
    int joinedConnection = -1, candidateConnection = -1;
    EndpointPtr joined = Joined(*host, joinedConnection, "Daggoo");
    EndpointPtr candidate = Welcomed(*host, candidateConnection);
    ASSERT_TRUE(joined && candidate);

    Send(*host, Bytes{75, 1});
    Send(*host, Bytes{75, 2}, candidateConnection, false);   // a targeted message reaches a candidate
    SPacket p;
    ASSERT_TRUE(WaitPacket(*joined, Patience, p));
    EXPECT_EQ(p.data, (Bytes{75, 1}));
    ASSERT_TRUE(WaitPacket(*candidate, Patience, p));
    EXPECT_EQ(p.data, (Bytes{75, 2})) << "a broadcast reached a connection that had not joined";

    host->MarkJoined(candidateConnection);
    Send(*host, Bytes{75, 3});
    for (CEndpoint* client : {joined.get(), candidate.get()}) {
        ASSERT_TRUE(WaitPacket(*client, Patience, p));
        EXPECT_EQ(p.data, (Bytes{75, 3}));
    }
}

// A game started again at once may come back on the very port of its old connection, which the host still holds.
// The old connection is over then, and goes without a word: anything sent there would reach the new one, and a
// goodbye would end it.
TEST(EndpointSeat, ClosingAnOldConnectionLeavesTheNewOneOnItsPortAlone)
{
    EndpointPtr host = JoiningHost();
    ASSERT_NE(host, nullptr);
    RawPeerPtr old(CRawPeer::Connect(host->LocalPort(), 0));
    ASSERT_NE(old, nullptr);
    ASSERT_TRUE(old->Welcomed());
    int oldConnection = -1;
    ASSERT_EQ(WaitId(*host, Patience, &oldConnection), ID_NEW_INCOMING_CONNECTION);
    old->Send({JoinAs("Ahab")});
    SPacket p;
    ASSERT_TRUE(WaitPacket(*host, Patience, p));
    host->MarkJoined(oldConnection);
    old->Service(2500);   // it plays a while
    const unsigned short port = old->LocalPort();
    old.reset();   // the machine's game is killed, without a word

    EndpointPtr again(CEndpoint::Connect("127.0.0.1", host->LocalPort(), port));
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->LocalPort(), port);
    ASSERT_EQ(WaitId(*again, Patience), ID_CONNECTION_REQUEST_ACCEPTED);
    int lost = -1, connection = -1;
    ASSERT_EQ(WaitId(*host, Patience, &lost), ID_CONNECTION_LOST);
    EXPECT_EQ(lost, oldConnection);
    ASSERT_EQ(WaitId(*host, Patience, &connection), ID_NEW_INCOMING_CONNECTION);
    ASSERT_TRUE(Send(*again, JoinAs("Ahab")));
    ASSERT_TRUE(WaitPacket(*host, Patience, p));
    host->MarkJoined(connection);
    host->CloseConnection(oldConnection);   // as a game taking the seat back would: nothing is left to close

    // A goodbye would be sent again and again for a few seconds.
    SPacket heard;
    EXPECT_FALSE(WaitPacket(*again, 3000, heard)) << "the new connection heard " << int(heard.data[0]);
    const Bytes answer{77, 1};
    ASSERT_TRUE(Send(*host, answer, connection, false));
    ASSERT_TRUE(WaitPacket(*again, Patience, heard));
    EXPECT_EQ(heard.data, answer);
}
