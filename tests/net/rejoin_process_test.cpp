// A client in a process of its own, killed in its own turn and started again, against the game's host with the
// game's own time-outs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>

#include "support/network_game.h"

extern char** environ;

namespace {

// The scripted player, which the build puts next to this test program.
std::string ScriptedPlayerPath()
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "scripted_player";
    std::string path(self, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/') + 1) + "scripted_player";
}

// The scripted player as a child process: it joins the host under a name, reports every message it receives
// as a line, and takes commands on its standard input. It is killed when it goes out of scope.
class CScriptedPlayer {
public:
    CScriptedPlayer(const std::string& name, unsigned short port)
    {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        const std::string path = ScriptedPlayerPath(), portText = std::to_string(port);
        char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(name.c_str()),
                        const_cast<char*>("127.0.0.1"), const_cast<char*>(portText.c_str()), nullptr};
        if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        in_ = in[1];
        out_ = out[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~CScriptedPlayer()
    {
        Kill();
        if (in_ >= 0)
            close(in_);
        if (out_ >= 0)
            close(out_);
    }
    bool Running() const { return pid_ > 0; }
    void Send(const std::string& command)
    {
        const std::string line = command + "\n";
        if (write(in_, line.data(), line.size()) < 0)
            ADD_FAILURE() << "the scripted player takes no command";
    }
    // Whether a line starting with `prefix` has come, without waiting; the lines before it are passed over.
    bool Saw(const std::string& prefix, std::string* found = nullptr)
    {
        char chunk[4096];
        ssize_t n;
        while (out_ >= 0 && (n = read(out_, chunk, sizeof chunk)) > 0)
            pending_.append(chunk, static_cast<size_t>(n));
        for (size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            const std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (line.rfind(prefix, 0) == 0) {
                if (found)
                    *found = line;
                return true;
            }
        }
        return false;
    }
    // The machine is gone at once: no goodbye reaches the host.
    void Kill()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string pending_;
};

using RejoinProcessTest = play::NetworkGameTest;

TEST_F(RejoinProcessTest, AClientKilledInItsTurnIsPassedWithinTenSecondsAndGetsItsShipBack)
{
    StartHost();
    // The game's own time-outs: the turn is passed after 10 s of silence, long before the connection is lost.
    host->net.Server->SetTimeout(0);
    const unsigned short port = host->net.Server->LocalPort();
    auto turn = [&] { return Get(*host, [] { return static_cast<int>(GWorld.GTurn); }); };
    auto hostShip = [&] {
        return Get(*host, [] {
            const CShip& s = *GWorld.GShip.back();
            return std::make_tuple(GWorld.GShip.size(), s.x, s.y, s.gold);
        });
    };

    CScriptedPlayer stubb("Stubb", port);
    ASSERT_TRUE(stubb.Running());
    ASSERT_TRUE(net.PumpUntil([&] { return stubb.Saw("id 1"); }, 10000)) << "the scripted player did not join";
    stubb.Send("ship 5 6 321");
    ASSERT_TRUE(net.PumpUntil([&] { return hostShip() == std::make_tuple(size_t(2), 5, 6, 321); }));
    EndTurnOn(*host);
    ASSERT_EQ(turn(), 1);

    stubb.Kill();
    const auto killed = std::chrono::steady_clock::now();
    ASSERT_TRUE(net.PumpUntil([&] { return turn() != 1; }, 20000)) << "the host never passed the turn";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
    std::printf("[ vanished ] the host passed the killed client's turn %.2f s after SIGKILL\n", seconds);
    EXPECT_LE(seconds, 10.1) << "ten seconds of silence, counted from the last datagram, and a tick";
    EXPECT_TRUE(Get(*host, [] { return GNet.departed.empty(); })) << "the seat is kept";

    // Started again under its name, it plays its old ship: same index, place and gold.
    CScriptedPlayer again("Stubb", port);
    std::string own;
    ASSERT_TRUE(net.PumpUntil([&] { return again.Saw("id 1"); }, 10000)) << "it did not join as player 1";
    ASSERT_TRUE(net.PumpUntil([&] { return again.Saw("ship 1 ", &own); }));
    int index = 0, x = 0, y = 0, size = 0, ap = 0, gold = 0;
    std::istringstream(own.substr(5)) >> index >> x >> y >> size >> ap >> gold;
    EXPECT_EQ(std::make_tuple(x, y, gold), std::make_tuple(5, 6, 321)) << own;
    EXPECT_EQ(hostShip(), std::make_tuple(size_t(2), 5, 6, 321));
    EXPECT_EQ(Get(*host, [] { return GNet.NetStatus; }), "Stubb is back");

    // Its next turn waits for it, and it ends it itself.
    On(*host, [] { TurnSummary(); });
    net.PumpFor(500);
    EXPECT_EQ(turn(), 1) << "the turn of a player who came back is not passed";
    ASSERT_TRUE(net.PumpUntil([&] { return again.Saw("turn 1 "); }));
    again.Send("end");
    EXPECT_TRUE(net.PumpUntil([&] { return turn() == 0; }));
}

TEST_F(RejoinProcessTest, AClientKilledAndStartedAgainAtOnceTakesItsHeldSeatAtOnce)
{
    StartHost();
    // The game's own time-outs: the host still holds the killed player's connection when it comes back.
    host->net.Server->SetTimeout(0);
    const unsigned short port = host->net.Server->LocalPort();
    CScriptedPlayer stubb("Stubb", port);
    ASSERT_TRUE(net.PumpUntil([&] { return stubb.Saw("id 1"); }, 10000)) << "the scripted player did not join";
    stubb.Send("ship 4 7 222");
    ASSERT_TRUE(net.PumpUntil([&] { return Get(*host, [] { return GWorld.GShip[1]->gold; }) == 222; }));

    stubb.Kill();
    const auto killed = std::chrono::steady_clock::now();
    CScriptedPlayer again("Stubb", port);
    std::string own;
    ASSERT_TRUE(net.PumpUntil([&] { return again.Saw("id 1"); }, 5000)) << "the held seat was not handed back";
    ASSERT_TRUE(net.PumpUntil([&] { return again.Saw("ship 1 ", &own); }));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
    std::printf("[ restarted ] the seat was back %.2f s after SIGKILL\n", seconds);
    EXPECT_LT(seconds, 3.0) << "the seat comes back at once, not after the old connection is lost";
    int index = 0, x = 0, y = 0, size = 0, ap = 0, gold = 0;
    std::istringstream(own.substr(5)) >> index >> x >> y >> size >> ap >> gold;
    EXPECT_EQ(std::make_tuple(x, y, gold), std::make_tuple(4, 7, 222)) << own;
    EXPECT_EQ(Get(*host, [] { return GNet.NetStatus; }), "Stubb is back");
    EXPECT_EQ(Get(*host, [] { return GNet.connectionPlayer.size(); }), 1u) << "the old connection is closed";
    EXPECT_TRUE(Get(*host, [] { return GNet.departed.empty(); }));
}

} // namespace
