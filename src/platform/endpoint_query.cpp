// What the endpoint sees of every datagram before ENet does: the answer to a joiner's search for games, a game
// started again on the port of a connection still held, and when each connection was last heard from. Also this machine's own addresses.
#include "platform/endpoint_state.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

using namespace endpoint_detail;

namespace {

constexpr auto OneSecond = std::chrono::seconds(1);
// How often the time a connection was last heard from is passed to the game thread; SilentMs is that exact.
constexpr auto HeardEvery = std::chrono::milliseconds(10);

// Whether a datagram opens a connection, and the attempt's number (ENet's connectID, the same in every resend of
// the attempt). Its header names no peer yet (ENet's largest peer number) and its first command is a connect.
bool ConnectionAttempt(const enet_uint8* data, size_t length, enet_uint32& connectId)
{
    ENetProtocolHeader header;
    if (length < offsetof(ENetProtocolHeader, sentTime))
        return false;
    std::memcpy(&header.peerID, data, sizeof header.peerID);
    const enet_uint16 peerId = ENET_NET_TO_HOST_16(header.peerID);
    if ((peerId & ENET_PROTOCOL_MAXIMUM_PEER_ID) != ENET_PROTOCOL_MAXIMUM_PEER_ID)
        return false;
    const size_t headerSize = (peerId & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader)
                                                                             : offsetof(ENetProtocolHeader, sentTime);
    ENetProtocolConnect connect;
    if ((peerId & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) || length < headerSize + sizeof connect)
        return false;
    std::memcpy(&connect, data + headerSize, sizeof connect);
    if ((connect.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT)
        return false;
    connectId = connect.connectID;
    return true;
}

} // namespace

// Sees every datagram before ENet does; 1 keeps it from ENet.
int ENET_CALLBACK CEndpoint::SState::Intercept(ENetHost* enetHost, ENetEvent* /*event*/)
{
    SState* self = serviced;
    if (!self || self->host != enetHost)
        return 0;
    if (self->AnswerQuery())
        return 1;
    enet_uint32 connectId = 0;
    if (self->server && ConnectionAttempt(enetHost->receivedData, enetHost->receivedDataLength, connectId))
        self->ReplaceOldConnection(enetHost->receivedAddress, connectId);
    self->NoteHeard(enetHost->receivedAddress);
    return 0;
}

// A datagram came from `from`: if that is one of our connections, it has been heard from now. ENet itself takes
// a connection's datagrams only from its exact address and port, so nobody else can speak for it.
void CEndpoint::SState::NoteHeard(const ENetAddress& from)
{
    for (auto& entry : links) {
        const ENetAddress& address = entry.second.peer->address;
        if (address.host != from.host || address.port != from.port)
            continue;
        const auto now = Clock::now();
        if (now - entry.second.heard >= HeardEvery) {
            entry.second.heard = now;
            std::lock_guard<std::mutex> lock(mutex);
            heard[entry.first] = now;
        }
        return;
    }
}

// Answers the datagram just received when it is a query; true when it was one, answered or not.
bool CEndpoint::SState::AnswerQuery()
{
    QueryTest test = isQuery.load();
    if (!test || !test(host->receivedData, host->receivedDataLength))
        return false;
    // Only single machines on our own networks, and only so many a second: a forged sender cannot turn the
    // host into a source of traffic towards somebody else or towards a whole network, and one asker cannot use
    // up the answers that others need.
    const uint32_t asker = ENET_NET_TO_HOST_32(host->receivedAddress.host);
    if (!SenderOnOwnNetwork(asker))
        return true;
    const auto now = Clock::now();
    if (!MayAnswer(asker, now))
        return true;
    QueryAnswer build;
    {
        std::lock_guard<std::mutex> lock(mutex);
        build = queryAnswer;
    }
    if (!build)
        return true;
    std::vector<unsigned char> answer = build(host->receivedData, host->receivedDataLength);
    if (answer.empty() || answer.size() > MaxPacketBytes)
        return true;
    ENetBuffer buffer;
    buffer.data = answer.data();
    buffer.dataLength = answer.size();
    if (enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1) <= 0)
        return true;
    answerTimes[nextAnswer] = now;
    nextAnswer = (nextAnswer + 1) % answerTimes.size();
    if (askers.size() >= RememberedAskers && !askers.count(asker)) {
        // Forget the askers answered longest ago; those answered within the last second are never more than
        // the answers a second in all.
        const auto newest = [](const SAsker& a) { return a.times[(a.next + a.times.size() - 1) % a.times.size()]; };
        for (auto it = askers.begin(); it != askers.end();)
            it = now - newest(it->second) >= OneSecond ? askers.erase(it) : std::next(it);
    }
    SAsker& record = askers[asker];
    record.times[record.next] = now;
    record.next = (record.next + 1) % record.times.size();
    return true;
}

// Whether an answer may go now: fewer than the most in the last second, in all and to this asker.
bool CEndpoint::SState::MayAnswer(uint32_t asker, Clock::time_point now)
{
    if (now - answerTimes[nextAnswer] < OneSecond)
        return false;
    auto found = askers.find(asker);
    return found == askers.end() || now - found->second.times[found->second.next] >= OneSecond;
}

bool CEndpoint::SState::SenderOnOwnNetwork(uint32_t sender)
{
    const auto now = Clock::now();
    if (!networksKnown || now - networksRead > NetworksMaxAge) {
        networks = LocalNetworks();
        networksRead = now;
        networksKnown = true;
    }
    return UnicastOnOwnNetwork(sender, networks);
}

std::vector<std::string> LocalAddresses()
{
    std::vector<std::string> result;
    for (const SLocalNetwork& network : LocalNetworks()) {
        if (network.loopback)
            continue;
        const std::string text = DottedAddress(network.address);
        if (!text.empty() && std::find(result.begin(), result.end(), text) == result.end())
            result.push_back(text);
    }
    if (result.empty())
        result.push_back("127.0.0.1");
    return result;
}
