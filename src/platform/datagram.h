// Single UDP datagrams and this machine's IPv4 networks, for finding games on the local network.
//
// The joiner's search asks with a small datagram on every network the machine is on and collects the answers;
// the host's endpoint answers only askers on its own networks. Neither ever waits: a datagram is sent at once
// or not at all, and taking the answers only looks at what has already arrived.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One IPv4 network this machine is on. Addresses and masks are in host byte order.
struct SLocalNetwork {
    uint32_t address = 0;
    uint32_t mask = 0;
    uint32_t broadcast = 0;      // meaningful only when canBroadcast
    bool canBroadcast = false;
    bool loopback = false;
};

// The IPv4 networks of the interfaces that are up. The one place that walks the machine's interfaces.
std::vector<SLocalNetwork> LocalNetworks();

// An IPv4 address (host byte order) as dotted text; empty when it cannot be written.
std::string DottedAddress(uint32_t address);

// Whether an IPv4 address (host byte order) lies on one of these networks or is a loopback address (127/8).
bool OnOwnNetwork(uint32_t address, const std::vector<SLocalNetwork>& networks);

// Whether an IPv4 address (host byte order) is one machine's own address on one of these networks or on
// loopback: not a network's broadcast address or the network's own address (host part all ones or all zeros),
// not the limited broadcast, a multicast or a reserved address. An answer to such an address reaches one machine.
bool UnicastOnOwnNetwork(uint32_t address, const std::vector<SLocalNetwork>& networks);

// The broadcast address of every network that has one, as dotted text, each once.
std::vector<std::string> BroadcastAddresses();

// A UDP socket bound to a port of the system's choice that may broadcast.
class CDatagramSocket {
public:
    // Null when no socket could be made.
    static CDatagramSocket* Open();
    ~CDatagramSocket();

    CDatagramSocket(const CDatagramSocket&) = delete;
    CDatagramSocket& operator=(const CDatagramSocket&) = delete;

    // Sends one datagram to a dotted IPv4 address; false when the address is not one or the system refused.
    bool SendTo(const std::string& address, unsigned short port, const std::vector<unsigned char>& data);

    // Takes the next datagram that has arrived: its bytes, the sender's dotted address and port. False when
    // none is waiting. Datagrams longer than `MaxDatagramBytes` arrive cut to that length.
    bool Receive(std::vector<unsigned char>& data, std::string& from, unsigned short& fromPort);

    static constexpr size_t MaxDatagramBytes = 512;

private:
    explicit CDatagramSocket(int fd);
    int fd_;
};
