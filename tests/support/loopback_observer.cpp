#include "support/loopback_observer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/session.h"
#include "screens/widgets.h"
#include "view/input.h"
#include "view/resources.h"

namespace play {

namespace {

// An identifier that no game message uses.
const unsigned char Marker = 250;

// Takes packets from `endpoint` until one with `id` arrives or a few seconds pass; the others go to `others`.
bool WaitFor(CEndpoint* endpoint, unsigned char id, std::vector<SBytes>* others)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        while (SPacket* p = endpoint->Receive()) {
            const bool found = !p->data.empty() && p->data[0] == id;
            if (!found && others)
                others->push_back(p->data);
            endpoint->DeallocatePacket(p);
            if (found)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace

bool CLoopbackObserver::Start()
{
    GNet.Server = CEndpoint::StartServer(0, 4);
    if (!GNet.Server)
        return false;
    watcher_ = CEndpoint::Connect("127.0.0.1", GNet.Server->LocalPort(), 0);
    if (!watcher_)
        return false;
    // Both sides must know the connection before the host's broadcasts can reach the watcher.
    return WaitFor(watcher_, ID_CONNECTION_REQUEST_ACCEPTED, nullptr) &&
           WaitFor(GNet.Server, ID_NEW_INCOMING_CONNECTION, nullptr);
}

CLoopbackObserver::~CLoopbackObserver()
{
    delete watcher_;
    delete GNet.Server;
    GNet.Server = nullptr;
}

std::vector<SBytes> CLoopbackObserver::Received()
{
    std::vector<SBytes> messages;
    if (!GNet.Server || !watcher_)
        return messages;
    GNet.Server->Send(&Marker, 1, HIGH_PRIORITY, RELIABLE, 0, UNASSIGNED_PLAYER_ID, true);
    EXPECT_TRUE(WaitFor(watcher_, Marker, &messages)) << "the marker never arrived";
    return messages;
}

int CountId(const std::vector<SBytes>& messages, unsigned char id)
{
    int n = 0;
    for (const SBytes& bytes : messages)
        n += !bytes.empty() && bytes[0] == id;
    return n;
}

} // namespace play
