// Helpers for the tests that run real endpoints over 127.0.0.1.
#pragma once

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/endpoint.h"

using EndpointPtr = std::unique_ptr<CEndpoint>;
using Bytes = std::vector<unsigned char>;

// How long a test waits for something that arrives at once on loopback; only ever reached when something is broken.
constexpr int Patience = 5000; // ms

// Sends the bytes reliably, to everybody by default.
inline bool Send(CEndpoint& e, const Bytes& b, int target = UNASSIGNED_PLAYER_ID, bool broadcast = true)
{
    return e.Send(b.data(), b.size(), HIGH_PRIORITY, RELIABLE, 0, target, broadcast);
}

// Takes the next packet, waiting up to `milliseconds` for one. False when none came.
inline bool WaitPacket(CEndpoint& endpoint, int milliseconds, SPacket& out)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (SPacket* p = endpoint.Receive()) {
            out = *p;
            endpoint.DeallocatePacket(p);
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

// The identifier of the next packet, or -1 when none came in time.
inline int WaitId(CEndpoint& endpoint, int milliseconds, int* connection = nullptr)
{
    SPacket p;
    if (!WaitPacket(endpoint, milliseconds, p))
        return -1;
    if (connection)
        *connection = p.connection;
    return p.data.empty() ? -1 : p.data[0];
}

inline double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
