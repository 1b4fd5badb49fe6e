// A bare connection to a host that keeps none of the rules of the game's own endpoint, for checking what a host
// does with a peer that breaks them (a modified client, a script, a broken build): it sends any bytes of any
// size, reliably or not, several packets in one datagram, and only what it is told. Everything happens on the
// caller's thread, inside its calls; between them the connection is not serviced at all.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CRawPeer {
public:
    // Connects from `localAddress` (dotted; another loopback address such as 127.0.0.2 stands for another
    // machine) to the host at 127.0.0.1:hostPort with `version`, and services until the host has welcomed it or
    // closed it, or `milliseconds` have passed (with 0 the request goes out with the first Send or Service).
    // Null only when no connection attempt could be made.
    static CRawPeer* Connect(unsigned short hostPort, unsigned version, const std::string& localAddress = "127.0.0.1",
                             int milliseconds = 5000);
    // Goes without a word, as a machine that vanished.
    ~CRawPeer();

    CRawPeer(const CRawPeer&) = delete;
    CRawPeer& operator=(const CRawPeer&) = delete;

    // Queues the packets and sends them at once: as many as fit go in one datagram. Unreliable packets larger
    // than a datagram go in unreliable pieces.
    void Send(const std::vector<std::vector<unsigned char>>& packets, bool reliable = true);
    // Services the connection for this long, collecting what arrives.
    void Service(int milliseconds);
    // Services until the host has closed the connection or `milliseconds` have passed; whether it was closed.
    bool WaitClosed(int milliseconds);
    // Services until `count` game messages have arrived in all, or `milliseconds` have passed; whether they have.
    bool WaitReceived(size_t count, int milliseconds);

    // The UDP port the connection leaves from.
    unsigned short LocalPort() const;
    // Whether the host has welcomed the connection and not closed it.
    bool Welcomed() const;
    bool Closed() const;
    // What a game's client endpoint would have reported for the host's close (ID_CONNECTION_LOST,
    // ID_NAME_TAKEN, ...); 0 while the connection is open.
    unsigned char Notice() const;
    // The game messages the host sent, in order (the welcome not among them).
    const std::vector<std::vector<unsigned char>>& Received() const;

private:
    struct SState;
    explicit CRawPeer(std::unique_ptr<SState> state);
    std::unique_ptr<SState> state_;
};
