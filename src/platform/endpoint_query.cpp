// The host's answer to a joiner's search for games, taken from the datagrams before ENet sees them, and this
// machine's own addresses.
#include "platform/endpoint_state.h"

#include <algorithm>

using namespace endpoint_detail;

// Sees every datagram before ENet does; 1 keeps it from ENet.
int ENET_CALLBACK CEndpoint::SState::Intercept(ENetHost* enetHost, ENetEvent* /*event*/)
{
    SState* self = serviced;
    return self && self->host == enetHost && self->AnswerQuery() ? 1 : 0;
}

// Answers the datagram just received when it is a query; true when it was one, answered or not.
bool CEndpoint::SState::AnswerQuery()
{
    QueryTest test = isQuery.load();
    if (!test || !test(host->receivedData, host->receivedDataLength))
        return false;
    // Only askers on our own networks, and only so many a second: a forged sender cannot turn the host
    // into a source of traffic towards somebody else.
    if (!SenderOnOwnNetwork(ENET_NET_TO_HOST_32(host->receivedAddress.host)))
        return true;
    const auto now = std::chrono::steady_clock::now();
    if (now - answerTimes[nextAnswer] < std::chrono::seconds(1))
        return true;
    std::vector<unsigned char> answer;
    {
        std::lock_guard<std::mutex> lock(mutex);
        answer = queryAnswer;
    }
    if (answer.empty())
        return true;
    ENetBuffer buffer;
    buffer.data = answer.data();
    buffer.dataLength = answer.size();
    if (enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1) > 0) {
        answerTimes[nextAnswer] = now;
        nextAnswer = (nextAnswer + 1) % answerTimes.size();
    }
    return true;
}

bool CEndpoint::SState::SenderOnOwnNetwork(uint32_t sender)
{
    const auto now = std::chrono::steady_clock::now();
    if (!networksKnown || now - networksRead > NetworksMaxAge) {
        networks = LocalNetworks();
        networksRead = now;
        networksKnown = true;
    }
    return OnOwnNetwork(sender, networks);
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
