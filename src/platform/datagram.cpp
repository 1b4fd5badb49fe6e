/*
 * Reads this machine's IPv4 interfaces into SLocalNetwork records, tests addresses against those
 * records, and wraps a non-blocking UDP socket that may broadcast. LocalNetworks walks the
 * interface list; OnOwnNetwork and UnicastOnOwnNetwork take its result as an argument, so a caller
 * can read the interfaces once and test many addresses, while BroadcastAddresses reads them
 * itself. Addresses pass between these functions in host byte order, so masks and shifts work on
 * plain numbers; DottedAddress turns an address back to network order only to write it as text.
 */
#include "platform/datagram.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace {

uint32_t HostOrder(const sockaddr* address)
{
    // Callers check that the family is AF_INET first; the cast then reads the IPv4 address and
    // swaps it to host order.
    return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

// Whether the host part of an address under a mask is neither all zeros (the network itself) nor all ones (its
// broadcast). Networks of one or two addresses have neither.
bool OrdinaryHostPart(uint32_t address, uint32_t mask)
{
    const uint32_t hostBits = ~mask;
    // A /32 mask leaves no host bits and a /31 leaves one; with a /24 the host bits are 0xFF, so
    // .0 and .255 fail and .1 to .254 pass.
    if (hostBits <= 1)
        return true;
    const uint32_t part = address & hostBits;
    return part != 0 && part != hostBits;
}

} // namespace

std::string DottedAddress(uint32_t address)
{
    in_addr raw;
    raw.s_addr = htonl(address);
    char text[INET_ADDRSTRLEN];
    return inet_ntop(AF_INET, &raw, text, sizeof text) ? std::string(text) : std::string();
}

std::vector<SLocalNetwork> LocalNetworks()
{
    std::vector<SLocalNetwork> result;
    ifaddrs* list = nullptr;
    // When the interfaces cannot be read, callers see no networks at all.
    if (getifaddrs(&list) != 0)
        return result;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // Entries without an address, non-IPv4 entries and interfaces that are down are skipped.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP))
            continue;
        SLocalNetwork network;
        network.address = HostOrder(entry->ifa_addr);
        // Without an IPv4 mask the mask stays 0, which the address tests take as a single address.
        if (entry->ifa_netmask && entry->ifa_netmask->sa_family == AF_INET)
            network.mask = HostOrder(entry->ifa_netmask);
        network.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        if ((entry->ifa_flags & IFF_BROADCAST) && entry->ifa_broadaddr &&
            entry->ifa_broadaddr->sa_family == AF_INET) {
            network.broadcast = HostOrder(entry->ifa_broadaddr);
            network.canBroadcast = true;
        }
        result.push_back(network);
    }
    freeifaddrs(list);
    return result;
}

bool OnOwnNetwork(uint32_t address, const std::vector<SLocalNetwork>& networks)
{
    if ((address >> 24) == 127)
        return true;
    // A network without a mask counts as the one address itself.
    for (const SLocalNetwork& n : networks) {
        const uint32_t mask = n.mask ? n.mask : 0xFFFFFFFFu;
        if ((address & mask) == (n.address & mask))
            return true;
    }
    return false;
}

bool UnicastOnOwnNetwork(uint32_t address, const std::vector<SLocalNetwork>& networks)
{
    const uint32_t top = address >> 24;
    // "This network" (0/8), multicast (224/4), reserved (240/4) and the limited broadcast name no one machine.
    if (top == 0 || top >= 224)
        return false;
    // Checked against every network, including ones whose range the address does not fall in.
    for (const SLocalNetwork& n : networks)
        if (n.canBroadcast && address == n.broadcast)
            return false;
    if (top == 127)
        return OrdinaryHostPart(address, 0xFF000000u);
    bool own = false;
    for (const SLocalNetwork& n : networks) {
        const uint32_t mask = n.mask ? n.mask : 0xFFFFFFFFu;
        if ((address & mask) != (n.address & mask))
            continue;
        if (!OrdinaryHostPart(address, mask))
            return false;
        own = true;
    }
    return own;
}

std::vector<std::string> BroadcastAddresses()
{
    std::vector<std::string> result;
    for (const SLocalNetwork& n : LocalNetworks()) {
        // Loopback is left out even when it reports a broadcast address.
        if (!n.canBroadcast || n.loopback)
            continue;
        const std::string text = DottedAddress(n.broadcast);
        if (!text.empty() && std::find(result.begin(), result.end(), text) == result.end())
            result.push_back(text);
    }
    return result;
}

CDatagramSocket* CDatagramSocket::Open()
{
    // Non-blocking, so recvfrom returns at once when nothing has arrived and Receive reports
    // false.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    const int yes = 1;
    sockaddr_in any = {};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    any.sin_port = 0;
    // SO_BROADCAST is needed to send to broadcast addresses; if it or bind fails the descriptor is
    // closed before returning null.
    if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes) != 0 ||
        bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        close(fd);
        return nullptr;
    }
    return new CDatagramSocket(fd);
}

CDatagramSocket::CDatagramSocket(int fd) : fd_(fd) {}

CDatagramSocket::~CDatagramSocket()
{
    close(fd_);
}

bool CDatagramSocket::SendTo(const std::string& address, unsigned short port, const std::vector<unsigned char>& data)
{
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    // inet_pton accepts only dotted IPv4 text, so host names are refused here.
    if (inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1)
        return false;
    const ssize_t sent = sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    // A datagram sent only in part counts as a failure.
    return sent == static_cast<ssize_t>(data.size());
}

bool CDatagramSocket::Receive(std::vector<unsigned char>& data, std::string& from, unsigned short& fromPort)
{
    unsigned char bytes[MaxDatagramBytes];
    sockaddr_in sender = {};
    socklen_t senderLength = sizeof sender;
    const ssize_t got =
        recvfrom(fd_, bytes, sizeof bytes, 0, reinterpret_cast<sockaddr*>(&sender), &senderLength);
    // Covers both nothing waiting and a receive error; a sender that is not IPv4 is dropped.
    if (got < 0 || sender.sin_family != AF_INET)
        return false;
    data.assign(bytes, bytes + got);
    from = DottedAddress(ntohl(sender.sin_addr.s_addr));
    fromPort = ntohs(sender.sin_port);
    return true;
}
