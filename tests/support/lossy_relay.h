// A small UDP relay on 127.0.0.1 between one client and a host: it throws away a share of the datagrams in each
// direction, or all of them for a while, and can hold each one back for a while of its own (so that some overtake
// others), as a lossy network, a Wi-Fi outage or a pulled cable would.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace play {

class CLossyRelay {
public:
    // Listens on `port` (0: a free one) for the one client and forwards to the host at `hostPort` from a socket
    // of its own, passing the host's answers back. Each datagram is dropped with the chance `drop`, decided by
    // a generator seeded with `seed` so that a run can be repeated.
    CLossyRelay(unsigned short port, unsigned short hostPort, double drop, unsigned seed);
    ~CLossyRelay();

    CLossyRelay(const CLossyRelay&) = delete;
    CLossyRelay& operator=(const CLossyRelay&) = delete;

    bool Ok() const { return ok_; }
    // The port the client connects to.
    unsigned short Port() const { return port_; }
    // From now on nothing gets through either way.
    void DropAll() { dropAll_ = true; }
    // Nothing gets through while dark; the air clears again with false.
    void SetDark(bool dark) { dropAll_ = dark; }
    bool Dark() const { return dropAll_; }
    // From now on each datagram that gets through waits `meanMs` plus or minus up to `spreadMs` (evenly spread)
    // before it is passed on, so that one sent later may arrive first.
    void SetDelay(int meanMs, int spreadMs);
    // The share of datagrams thrown away from now on.
    void SetDrop(double drop);
    long Forwarded() const { return forwarded_; }
    // When the last datagram came from the client, passed on or not.
    std::chrono::steady_clock::time_point LastFromClient() const
    {
        return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(lastFromClient_.load()));
    }
    long Dropped() const { return dropped_; }

private:
    struct SHeld {
        std::chrono::steady_clock::time_point due;
        bool toHost;
        std::vector<unsigned char> bytes;
    };

    void Run();
    bool Pass(std::uniform_real_distribution<double>& chance);
    void Forward(bool toHost, const unsigned char* data, size_t length, const sockaddr_in& client);

    std::mutex lock_;   // guards the settings below and the held datagrams
    double drop_;
    int delayMs_ = 0, spreadMs_ = 0;
    std::vector<SHeld> held_;
    std::mt19937 random_;
    sockaddr_in host_;
    int front_ = -1, back_ = -1;
    unsigned short port_ = 0;
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> dropAll_{false};
    std::atomic<long> forwarded_{0}, dropped_{0};
    std::atomic<std::chrono::steady_clock::rep> lastFromClient_{0};
    std::thread thread_;
};

} // namespace play
