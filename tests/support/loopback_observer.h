// Watching what this machine sends: it becomes the host on a free loopback port, and a second endpoint joins
// it as a silent client that records every message the host sends to its clients.
#pragma once

#include <cstddef>
#include <vector>

#include "net/messages.h"
#include "platform/endpoint.h"

namespace play {

using SBytes = std::vector<unsigned char>;

class CLoopbackObserver {
public:
    // Sets `Server` to a new host endpoint and connects the watching client; false when either fails.
    bool Start();
    // Closes the client, then the host, and clears `Server`.
    ~CLoopbackObserver();

    // Every message the client received since the last call, in the order sent. A marker sent behind them
    // proves that nothing sent earlier is still under way.
    std::vector<SBytes> Received();

private:
    CEndpoint* watcher_ = nullptr;
};

// How many of the messages have this identifier.
int CountId(const std::vector<SBytes>& messages, unsigned char id);

// The messages with this identifier, decoded; a message that does not decode fails the calling test.
template <typename T>
std::vector<T> DecodeAll(const std::vector<SBytes>& messages)
{
    std::vector<T> all;
    for (const SBytes& bytes : messages) {
        if (bytes.empty() || bytes[0] != T::Id)
            continue;
        T message;
        EXPECT_TRUE(Decode(bytes.data(), bytes.size(), message)) << "message " << int(T::Id) << " malformed";
        all.push_back(message);
    }
    return all;
}

} // namespace play
