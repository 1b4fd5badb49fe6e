// A host and a client in two processes, as in a real game.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "net/messages.h"
#include "platform/endpoint_support.h"

namespace {

constexpr unsigned short HostPort = 47160;

// The client process: joins, sends its join, waits for its index and leaves. The exit code says how far it got.
int RunClient()
{
    EndpointPtr client(CEndpoint::Connect("127.0.0.1", HostPort, 0));
    if (!client)
        return 10;
    if (WaitId(*client, 15000) != ID_CONNECTION_REQUEST_ACCEPTED)
        return 11;
    SPlayerJoin join;
    join.x = 4; join.y = 9; join.name = "Tashtego";
    SendMessage(*client, Encode(join));
    SPacket reply;
    SSetPlayerId id;
    if (!WaitPacket(*client, 10000, reply) || !Decode(reply.data.data(), reply.length(), id))
        return 12;
    return id.index == 1 ? 0 : 13;
}

} // namespace

TEST(EndpointProcess, HostAndClientInSeparateProcessesExchangeMessages)
{
    // The child is forked before this process starts any endpoint thread. Its connection attempt is repeated
    // until the host below is listening.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(30);   // never outlive a broken test
        _exit(RunClient());
    }

    EndpointPtr server(CEndpoint::StartServer(HostPort, 4));
    ASSERT_NE(server, nullptr);
    int connection = -1;
    EXPECT_EQ(WaitId(*server, 15000, &connection), ID_NEW_INCOMING_CONNECTION);
    SPacket p;
    SPlayerJoin join;
    ASSERT_TRUE(WaitPacket(*server, 10000, p));
    ASSERT_TRUE(Decode(p.data.data(), p.length(), join));
    EXPECT_EQ(p.connection, connection);
    EXPECT_EQ(join.name, "Tashtego");
    EXPECT_EQ(join.x, 4);
    EXPECT_EQ(join.y, 9);
    SSetPlayerId id;
    id.index = 1;
    SendMessage(*server, Encode(id), connection, false);
    EXPECT_EQ(WaitId(*server, 10000), ID_DISCONNECTION_NOTIFICATION);

    int status = 0;
    pid_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the client process did not finish";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
