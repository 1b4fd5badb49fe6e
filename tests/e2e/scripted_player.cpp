// A scripted player for the end-to-end tests: it joins a game like any client, reports every message it
// receives as one line on standard output, and acts on commands read from standard input:
//   end            end this player's turn (the turn passes to the next player, the whale stays)
//   ship X Y GOLD  set this player's ship to (X, Y) with this much gold and send it
//   won            send the end of the game (this player has captured the whale)
//   quit           leave
// Usage: scripted_player NAME [HOST] [PORT]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "line_io.h"
#include "net/messages.h"
#include "platform/endpoint.h"

namespace {

CCommandLines commands;

struct SBot {
    std::string name;
    int id = -1;
    int players = 0;
    STurnState turn;
    SShipState own;
    int x = 7, y = 7;
};

void Handle(CEndpoint& ep, SBot& bot, const SPacket& p)
{
    const unsigned char* d = p.data.data();
    const size_t n = p.data.size();
    switch (d[0]) {
    case ID_CONNECTION_REQUEST_ACCEPTED: {
        SPlayerJoin join;
        join.x = bot.x;
        join.y = bot.y;
        join.name = bot.name;
        SendMessage(ep, Encode(join));
        Say("accepted");
        break;
    }
    case ID_SET_PLAYER_ID: {
        SSetPlayerId m;
        if (Decode(d, n, m) && bot.id < 0)
            bot.id = m.index;
        bot.players = 0;
        Say("id " + std::to_string(bot.id));
        break;
    }
    case ID_PLAYER_INFO: {
        SPlayerInfo m;
        if (Decode(d, n, m)) {
            bot.players = m.index + 1;
            Say("info " + std::to_string(m.index) + " " + std::to_string(m.x) + " " + std::to_string(m.y) + " " +
                   m.name);
        }
        break;
    }
    case ID_TURN_STATE:
        if (Decode(d, n, bot.turn))
            Say("turn " + std::to_string(bot.turn.turn) + " " + std::to_string(bot.turn.turnNR) + " " +
                   std::to_string(bot.turn.whaleX) + " " + std::to_string(bot.turn.whaleY));
        break;
    case ID_SHIP_STATE: {
        SShipState m;
        if (Decode(d, n, m)) {
            if (m.index == bot.id)
                bot.own = m;
            std::ostringstream s;
            s << "ship " << m.index << " " << m.x << " " << m.y << " " << m.size << " " << m.ap << " " << m.gold << " "
              << m.harpoons << " " << m.fishSmall << " " << m.fishLarge << " " << m.fishHuge << " " << m.fishOther
              << " " << m.cargo;
            Say(s.str());
        }
        break;
    }
    case ID_GAME_WON:
        Say("won");
        break;
    case ID_NO_FREE_INCOMING_CONNECTIONS:
        Say("full");
        break;
    case ID_NAME_TAKEN:
        Say("taken");
        break;
    case ID_INCOMPATIBLE_PROTOCOL_VERSION:
        Say("version");
        break;
    case ID_CONNECTION_ATTEMPT_FAILED:
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
        Say("lost");
        break;
    default:
        break;
    }
}

// Returns false on "quit".
bool Act(CEndpoint& ep, SBot& bot, const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "end") {
        STurnState t = bot.turn;
        t.turn = static_cast<short>((bot.id + 1) % bot.players);
        t.turnNR = bot.turn.turnNR + 1;
        bot.turn = t;
        SendMessage(ep, Encode(t));
        Say("sent turn " + std::to_string(t.turn) + " " + std::to_string(t.turnNR));
    } else if (word == "ship") {
        in >> bot.own.x >> bot.own.y >> bot.own.gold;
        bot.own.index = bot.id;
        SendMessage(ep, Encode(bot.own));
        Say("sent ship");
    } else if (word == "won") {
        SendMessage(ep, Encode(SGameWon{}));
        Say("sent won");
    } else if (word == "quit") {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: scripted_player NAME [HOST] [PORT] [COLUMN ROW]\n");
        return 2;
    }
    SBot bot;
    bot.name = argv[1];
    const std::string host = argc > 2 ? argv[2] : "127.0.0.1";
    const unsigned short port = argc > 3 ? static_cast<unsigned short>(std::stoi(argv[3])) : 60000;
    // Where a new ship of this player lies: the join says so, as any client's does.
    if (argc > 5) {
        bot.x = std::atoi(argv[4]);
        bot.y = std::atoi(argv[5]);
    }

    CEndpoint* ep = CEndpoint::Connect(host, port, 0, ProtocolVersion);
    if (!ep) {
        Say("no endpoint");
        return 1;
    }
    commands.Start();

    for (bool running = true; running;) {
        while (SPacket* p = ep->Receive()) {
            Handle(*ep, bot, *p);
            ep->DeallocatePacket(p);
        }
        const std::string line = commands.Next();
        if (!line.empty())
            running = Act(*ep, bot, line);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    delete ep;
    return 0;
}
