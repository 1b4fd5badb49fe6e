// A network game of several machines in one test program, seen as its players see it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "game/ship.h"
#include "game/whale.h"
#include "net/handlers.h"
#include "net/messages.h"
#include "net/session.h"
#include "screens/widgets.h"
#include "support/machines.h"
#include "support/play_world.h"
#include "view/input.h"
#include "view/resources.h"

namespace play {

// What a machine shows of the game: every ship's name, id, position, size and gold, the whale and the turn.
struct SView {
    std::vector<std::tuple<std::string, int, int, int, int, int>> ships;
    int whaleX = 0, whaleY = 0, turn = 0, turnNR = 0;
    bool operator==(const SView& o) const
    {
        return ships == o.ships && whaleX == o.whaleX && whaleY == o.whaleY && turn == o.turn && turnNR == o.turnNR;
    }
};

class NetworkGameTest : public PlayTest {
protected:
    template <typename F>
    auto Get(SMachine& m, F read)
    {
        decltype(read()) v{};
        net.On(m, [&] { v = read(); });
        return v;
    }
    void On(SMachine& m, const std::function<void()>& body) { net.On(m, body); }

    SView View(SMachine& m)
    {
        return Get(m, [] {
            SView v;
            for (CShip* s : GWorld.GShip)
                v.ships.emplace_back(s->name, s->id, s->x, s->y, s->size, s->gold);
            v.whaleX = GWorld.Whale->x;
            v.whaleY = GWorld.Whale->y;
            v.turn = GWorld.GTurn;
            v.turnNR = GWorld.GTurnNR;
            return v;
        });
    }
    // Every machine still in the game (the host, and every client that has joined and is still connected and
    // running) shows the host's view.
    bool AllAgree() { return Disagreement().empty(); }

    // What the first machine that does not show the host's view shows instead, for a failed check; empty when
    // all agree.
    std::string Disagreement()
    {
        auto text = [](const SView& v) {
            std::string t = "ship " + std::to_string(v.turn) + " to move in turn " + std::to_string(v.turnNR) +
                            ", whale at (" + std::to_string(v.whaleX) + ", " + std::to_string(v.whaleY) + ")";
            for (const auto& s : v.ships)
                t += "; " + std::get<0>(s) + " #" + std::to_string(std::get<1>(s)) + " at (" +
                     std::to_string(std::get<2>(s)) + ", " + std::to_string(std::get<3>(s)) + ") size " +
                     std::to_string(std::get<4>(s)) + " gold " + std::to_string(std::get<5>(s));
            return t;
        };
        for (SMachine* m : net.all)
            if ((m->net.Server || (m->net.Client && m->net.joined && !m->paused)) && !(View(*m) == View(*host)))
                return m->name + "'s machine shows " + text(View(*m)) + "\nthe host shows " + text(View(*host));
        return "";
    }

    // The players of these tests change their ships by hand, out of turn and beyond the rules, to see the changes
    // travel; the host's rule checks have tests of their own.
    void StartHost()
    {
        host = &net.AddHost("Ahab");
        host->net.refereeing = false;
        ASSERT_NE(host->net.Server, nullptr);
    }
    // A client joins; its join is complete on every machine before this returns.
    SMachine& Join(const char* name, bool canVanish = false)
    {
        SMachine& c = net.AddClient(name, canVanish);
        EXPECT_TRUE(net.PumpUntil([&] { return c.net.joined && View(c) == View(*host) && AllAgree(); }))
            << name << " did not join\n" << Disagreement();
        return c;
    }
    // A client tries to join and is turned away with this text in its top bar; its ship stays its own.
    // It joins from a machine of its own (another loopback address): a join under a playing name from that
    // player's own machine would take the seat back instead.
    void Refused(const char* name, const std::string& text)
    {
        SMachine& c = net.AddClient(name, false, ProtocolVersion, "127.0.0.2");
        EXPECT_TRUE(net.PumpUntil([&] { return Get(c, [] { return GNet.NetStatus; }) == text; }))
            << name << " saw \"" << Get(c, [] { return GNet.NetStatus; }) << "\"";
        EXPECT_FALSE(c.net.joined);
        EXPECT_TRUE(c.net.joinFailed);
        EXPECT_EQ(View(c).ships.size(), 1u);
    }
    // The player to move ends the turn on machine m; everyone follows.
    void EndTurnOn(SMachine& m)
    {
        On(m, [] { TurnSummary(); });
        ASSERT_TRUE(net.PumpUntil([&] { return AllAgree(); })) << Disagreement();
    }
    void SendFrom(SMachine& m, const std::vector<unsigned char>& bytes)
    {
        On(m, [&] { SendToOthers(bytes); });
    }
    // Client m changes its own ship's gold and sends it; returns once every machine has it. Because messages
    // arrive in the order sent, anything m sent before has been handled everywhere by then.
    void Marker(SMachine& m, int gold)
    {
        On(m, [&] { GWorld.GShip[GNet.PlayerID]->gold = gold; UpdateShip(*GWorld.GShip[GNet.PlayerID]); });
        ASSERT_TRUE(net.PumpUntil([&] { return AllAgree(); })) << Disagreement();
    }

    CMachines net;
    SMachine* host = nullptr;
};

} // namespace play
