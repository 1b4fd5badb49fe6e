/*
 * A UDP relay between one client and a host, run by a worker thread that polls two sockets: the
 * front socket faces the client and the back socket faces the host. Each datagram read goes
 * through Pass, which counts it and decides whether to drop it. Forward then sends it at once, or
 * queues it in held_ with a due time. Run sends due entries from held_ at the top of each loop.
 * lock_ guards the settings, the generator and held_ between the test thread and the worker.
 */
#include "support/lossy_relay.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace play {

namespace {

// The address is in network byte order; port 0 lets the kernel choose a free port at bind time.
sockaddr_in Loopback(unsigned short port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

} // namespace

CLossyRelay::CLossyRelay(unsigned short port, unsigned short hostPort, double drop, unsigned seed)
    : drop_(drop), random_(seed), host_(Loopback(hostPort))
{
    front_ = socket(AF_INET, SOCK_DGRAM, 0);
    back_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at = Loopback(port);
    sockaddr_in any = Loopback(0);
    // ok_ needs both sockets and both binds. The back socket binds to a free port, so the host
    // sees the relay as a single peer.
    ok_ = front_ >= 0 && back_ >= 0 && bind(front_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
          bind(back_, reinterpret_cast<sockaddr*>(&any), sizeof any) == 0;
    socklen_t size = sizeof at;
    // Reads back the port actually bound, so Port() reports the real port when 0 was asked for.
    if (ok_ && getsockname(front_, reinterpret_cast<sockaddr*>(&at), &size) == 0)
        port_ = ntohs(at.sin_port);
    if (ok_)
        thread_ = std::thread([this] { Run(); });
}

CLossyRelay::~CLossyRelay()
{
    // Run checks stop_ at least every 10 ms, the poll timeout. The sockets close only after the
    // join, so the worker never uses a closed descriptor.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (front_ >= 0)
        close(front_);
    if (back_ >= 0)
        close(back_);
}

void CLossyRelay::SetDelay(int meanMs, int spreadMs)
{
    std::lock_guard<std::mutex> guard(lock_);
    delayMs_ = meanMs;
    spreadMs_ = spreadMs;
}

void CLossyRelay::SetDrop(double drop)
{
    std::lock_guard<std::mutex> guard(lock_);
    drop_ = drop;
}

void CLossyRelay::Run()
{
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    sockaddr_in client{};
    bool haveClient = false;
    unsigned char buffer[2048];
    while (!stop_) {
        // Pass on what has waited long enough, then wait for more, or until the next held datagram is due.
        int waitMs = 10;
        {
            std::lock_guard<std::mutex> guard(lock_);
            const auto now = std::chrono::steady_clock::now();
            // A sent entry is erased without advancing i. A pending entry drops the poll wait to 1
            // ms so it leaves close to its due time. Held datagrams for the client go to the
            // latest client address.
            for (size_t i = 0; i < held_.size();) {
                if (held_[i].due <= now) {
                    const SHeld& h = held_[i];
                    if (h.toHost)
                        sendto(back_, h.bytes.data(), h.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&host_),
                               sizeof host_);
                    else
                        sendto(front_, h.bytes.data(), h.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&client),
                               sizeof client);
                    held_.erase(held_.begin() + static_cast<long>(i));
                } else {
                    waitMs = 1;
                    ++i;
                }
            }
        }
        pollfd fds[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
        // A timeout or error goes back to the top, so held datagrams are rechecked.
        if (poll(fds, 2, waitMs) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            socklen_t size = sizeof client;
            ssize_t n = recvfrom(front_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&client), &size);
            // The sender's address becomes the client. Host datagrams that arrive before any
            // client datagram are discarded without being counted.
            haveClient = n >= 0;
            // Stored as a raw tick count for the atomic, and updated even when the datagram is
            // then dropped.
            lastFromClient_ = std::chrono::steady_clock::now().time_since_epoch().count();
            if (n >= 0 && Pass(chance))
                Forward(true, buffer, static_cast<size_t>(n), client);
        }
        if (fds[1].revents & POLLIN) {
            ssize_t n = recv(back_, buffer, sizeof buffer, 0);
            if (n >= 0 && haveClient && Pass(chance))
                Forward(false, buffer, static_cast<size_t>(n), client);
        }
    }
}

void CLossyRelay::Forward(bool toHost, const unsigned char* data, size_t length, const sockaddr_in& client)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (delayMs_ <= 0 && spreadMs_ <= 0) {
        if (toHost)
            sendto(back_, data, length, 0, reinterpret_cast<const sockaddr*>(&host_), sizeof host_);
        else
            sendto(front_, data, length, 0, reinterpret_cast<const sockaddr*>(&client), sizeof client);
        return;
    }
    // For example, a mean of 50 and a spread of 20 gives 30 to 70 ms. A mean of 5 and a spread of
    // 20 draws -15 to 25, and negatives are clamped to 0.
    std::uniform_int_distribution<int> spread(-spreadMs_, spreadMs_);
    const int ms = std::max(0, delayMs_ + spread(random_));
    held_.push_back(SHeld{std::chrono::steady_clock::now() + std::chrono::milliseconds(ms), toHost,
                          std::vector<unsigned char>(data, data + length)});
}

bool CLossyRelay::Pass(std::uniform_real_distribution<double>& chance)
{
    std::lock_guard<std::mutex> guard(lock_);
    // dropAll_ short-circuits, so no number is drawn while dark. Otherwise a drop of 0.25 passes a
    // draw of 0.3 and drops one of 0.1.
    bool pass = !dropAll_ && chance(random_) >= drop_;
    ++(pass ? forwarded_ : dropped_);
    return pass;
}

} // namespace play
