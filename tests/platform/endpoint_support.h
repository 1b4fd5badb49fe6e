// Helpers for the tests that run real endpoints over 127.0.0.1.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/endpoint.h"
#include "platform/endpoint_probe.h"

using EndpointPtr = std::unique_ptr<CEndpoint>;
using RawPeerPtr = std::unique_ptr<CRawPeer>;
using Bytes = std::vector<unsigned char>;

// The identifier a host takes as a join (the game's own join message; any game identifier would do here).
constexpr unsigned char JoinId = 74;

// A join message: the identifier and a name.
inline Bytes JoinAs(const std::string& name)
{
    Bytes b{JoinId, static_cast<unsigned char>(name.size())};
    for (char c : name)
        b.push_back(static_cast<unsigned char>(c));
    return b;
}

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

// A host whose connections count only once the game marks them joined, on a port of the system's choice.
inline EndpointPtr JoiningHost(int maxClients = 4)
{
    return EndpointPtr(CEndpoint::StartServer(0, maxClients, 0, JoinId));
}

// A client that the host has welcomed, and its connection number on the host; null when it was not welcomed.
inline EndpointPtr Welcomed(CEndpoint& host, int& connection)
{
    EndpointPtr client(CEndpoint::Connect("127.0.0.1", host.LocalPort(), 0));
    if (!client || WaitId(*client, Patience) != ID_CONNECTION_REQUEST_ACCEPTED ||
        WaitId(host, Patience, &connection) != ID_NEW_INCOMING_CONNECTION)
        return nullptr;
    return client;
}

// A client that has sent its join and that the host has marked joined. The host's targeted answer, sent after
// the mark, has arrived, so everything the client sends from now on is taken as from a joined client.
inline EndpointPtr Joined(CEndpoint& host, int& connection, const std::string& name = "Ahab")
{
    EndpointPtr client = Welcomed(host, connection);
    SPacket p;
    if (!client || !Send(*client, JoinAs(name)) || !WaitPacket(host, Patience, p) || p.data != JoinAs(name))
        return nullptr;
    host.MarkJoined(connection);
    const Bytes answer{77, static_cast<unsigned char>(connection)};
    if (!Send(host, answer, connection, false) || !WaitPacket(*client, Patience, p) || p.data != answer)
        return nullptr;
    return client;
}
