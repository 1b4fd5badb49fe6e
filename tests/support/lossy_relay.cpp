#include "support/lossy_relay.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace play {

namespace {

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
    ok_ = front_ >= 0 && back_ >= 0 && bind(front_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
          bind(back_, reinterpret_cast<sockaddr*>(&any), sizeof any) == 0;
    socklen_t size = sizeof at;
    if (ok_ && getsockname(front_, reinterpret_cast<sockaddr*>(&at), &size) == 0)
        port_ = ntohs(at.sin_port);
    if (ok_)
        thread_ = std::thread([this] { Run(); });
}

CLossyRelay::~CLossyRelay()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (front_ >= 0)
        close(front_);
    if (back_ >= 0)
        close(back_);
}

void CLossyRelay::Run()
{
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    sockaddr_in client{};
    bool haveClient = false;
    unsigned char buffer[2048];
    while (!stop_) {
        pollfd fds[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
        if (poll(fds, 2, 10) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            socklen_t size = sizeof client;
            ssize_t n = recvfrom(front_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&client), &size);
            haveClient = n >= 0;
            lastFromClient_ = std::chrono::steady_clock::now().time_since_epoch().count();
            if (n >= 0 && Pass(chance))
                sendto(back_, buffer, n, 0, reinterpret_cast<const sockaddr*>(&host_), sizeof host_);
        }
        if (fds[1].revents & POLLIN) {
            ssize_t n = recv(back_, buffer, sizeof buffer, 0);
            if (n >= 0 && haveClient && Pass(chance))
                sendto(front_, buffer, n, 0, reinterpret_cast<const sockaddr*>(&client), sizeof client);
        }
    }
}

bool CLossyRelay::Pass(std::uniform_real_distribution<double>& chance)
{
    bool pass = !dropAll_ && chance(random_) >= drop_;
    ++(pass ? forwarded_ : dropped_);
    return pass;
}

} // namespace play
