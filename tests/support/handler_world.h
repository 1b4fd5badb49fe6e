// One machine handling packets by hand: its endpoint has no peers in the game, so what the handlers send goes
// nowhere, and every packet is handed to HandlePacket as if the endpoint had just handed it out.
#pragma once

#include <memory>
#include <vector>

#include "net/handlers.h"
#include "net/session.h"
#include "platform/endpoint.h"
#include "support/play_world.h"

namespace play {

class HandlerTest : public PlayTest {
protected:
    using Bytes = std::vector<unsigned char>;

    void TearDown() override
    {
        GNet.refereeing = true;
        delete GNet.Server;
        delete GNet.Client;
        GNet.Server = nullptr;
        GNet.Client = nullptr;
        host_.reset();
        PlayTest::TearDown();
    }

    // The client connects to a host of the test's own on a free port, so that it can never reach the host of
    // another test that runs at the same time.
    void BeClient()
    {
        GNet.isServer = false;
        host_.reset(CEndpoint::StartServer(0, 1));
        ASSERT_NE(host_, nullptr);
        GNet.Client = CEndpoint::Connect("127.0.0.1", host_->LocalPort(), 0);
        ASSERT_NE(GNet.Client, nullptr);
        AddShip(3, 3, "Ishmael");
    }

    static void Receive(int connection, const Bytes& bytes)
    {
        SPacket p;
        p.connection = connection;
        p.data = bytes;
        HandlePacket(p);
    }

private:
    std::unique_ptr<CEndpoint> host_;
};

} // namespace play
