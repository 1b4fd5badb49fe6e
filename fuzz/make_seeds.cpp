// Writes the seed corpus of every fuzz target, made with the game's own encoders: make_seeds DIR writes
// DIR/<target>/<case>. Run through tools/fuzz.sh --seeds whenever a message changes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "net/messages.h"
#include "packet_stream.h"
#include "platform/endpoint.h"

namespace {

using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

fs::path GOut;
int GWritten = 0;

void Write(const std::string& target, const std::string& name, const Bytes& bytes)
{
    fs::create_directories(GOut / target);
    std::ofstream out(GOut / target / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ++GWritten;
}

STurnState Turn(int whaleX, int whaleY, short turn, int turnNR)
{
    STurnState m;
    m.whaleX = whaleX;
    m.whaleY = whaleY;
    m.whaleSpeed = 5;
    m.turn = turn;
    m.turnNR = turnNR;
    return m;
}

// A ship as the game sends it: a new ship's values, or a bigger one with a catch, gold and a harpoon.
SShipState Ship(int index, int x, int y, bool grown = false)
{
    SShipState m;
    m.index = index;
    m.x = x;
    m.y = y;
    m.size = grown ? 5 : 1;
    m.hullMax = m.hull = grown ? 75 : 2;
    m.apMax = m.ap = grown ? 6 : 2;
    m.catchMax = grown ? 25 : 5;
    m.fishSmall = grown ? 3 : 0;
    m.fishLarge = grown ? 2 : 0;
    m.fishHuge = grown ? 1 : 0;
    m.fishOther = grown ? 4 : 0;
    m.cargo = grown ? 10 : 0;
    m.cargoMax = grown ? 50 : 10;
    m.gold = grown ? 2600 : 25;
    m.harpoons = grown ? 1 : 0;
    return m;
}

// A run of packets from one connection (or the local end of a turn, as connection -1) as one input.
struct SStep {
    int connection;
    Bytes bytes;
};
Bytes Input(const std::vector<SStep>& steps)
{
    Bytes input;
    for (const SStep& s : steps) {
        if (s.connection < 0)
            AppendEndTurn(input);
        else
            AppendPacket(input, s.connection, s.bytes);
    }
    return input;
}
const SStep EndTurn{-1, {}};
Bytes Notice(unsigned char id) { return Bytes{id}; }

void Messages()
{
    Write("messages", "player_join", Encode(SPlayerJoin{4, 9, "Stubb"}));
    Write("messages", "player_join_long_name", Encode(SPlayerJoin{1, 13, std::string(31, 'q')}));
    Write("messages", "player_join_no_name", Encode(SPlayerJoin{7, 7, ""}));
    Write("messages", "turn_state", Encode(Turn(5, 6, 1, 12)));
    Write("messages", "player_info", Encode(SPlayerInfo{"Flask", 2, 3, 11}));
    Write("messages", "set_player_id", Encode(SSetPlayerId{3}));
    Write("messages", "game_won", Encode(SGameWon{}));
    Write("messages", "ship_state", Encode(Ship(1, 6, 8)));
    Write("messages", "ship_state_grown", Encode(Ship(4, 2, 12, true)));
}

// The bit stream target reads its choices from the end of the input and the stream's bytes from the front
// (as FuzzedDataProvider does): these seeds lay a stream over a message and read it field by field, or write
// one from nothing.
enum { ReadU8 = 0, Read16 = 1, Read32 = 2, ReadText = 3 };
Bytes ReadingSeed(const Bytes& message, std::initializer_list<int> fields)
{
    Bytes choices = {1, static_cast<unsigned char>(message.size()), ReadU8};
    choices.insert(choices.end(), fields.begin(), fields.end());
    Bytes input = message;
    input.insert(input.end(), choices.rbegin(), choices.rend());
    return input;
}

void BitStreams()
{
    const int i = Read32, s = Read16, t = ReadText;
    Write("bitstream", "read_player_join", ReadingSeed(Encode(SPlayerJoin{4, 9, "Stubb"}), {i, i, t}));
    Write("bitstream", "read_turn_state", ReadingSeed(Encode(Turn(5, 6, 1, 12)), {i, i, i, s, i}));
    Write("bitstream", "read_player_info", ReadingSeed(Encode(SPlayerInfo{"Flask", 2, 3, 11}), {t, i, i, i}));
    Write("bitstream", "read_set_player_id", ReadingSeed(Encode(SSetPlayerId{3}), {i}));
    Write("bitstream", "read_game_won", ReadingSeed(Encode(SGameWon{}), {}));
    Write("bitstream", "read_ship_state",
          ReadingSeed(Encode(Ship(4, 2, 12, true)), {i, i, i, s, s, s, s, s, s, s, s, s, s, i, i, i, i}));
    // Not laid over anything: write a byte, a short, an int and a text (the text's bytes come first in the
    // input, since the provider takes strings from the front), then read them back.
    Bytes write = {'P', 'i', 'p', '\\', 'x'};  // a backslash and another character end the text
    const Bytes choices = {0, 0, 4, 0x7f, 5, 0x34, 0x12, 6, 1, 2, 3, 4, 7, 0, 1, 2, 3};
    write.insert(write.end(), choices.rbegin(), choices.rend());
    Write("bitstream", "write_then_read", write);
}

void Host()
{
    const Bytes joinStubb = Encode(SPlayerJoin{4, 9, "Stubb"});
    const Bytes joinFlask = Encode(SPlayerJoin{10, 3, "Flask"});
    Write("host", "two_joins", Input({{0, joinStubb}, {1, joinFlask}}));
    Write("host", "a_turn_round",
          Input({{0, joinStubb}, {1, joinFlask}, EndTurn, {0, Encode(Ship(1, 5, 9))}, {0, Encode(Turn(6, 6, 2, 3))},
                 {1, Encode(Ship(2, 11, 3, true))}, {1, Encode(Turn(6, 7, 0, 4))}, EndTurn}));
    Write("host", "capture_by_the_player_to_move",
          Input({{0, joinStubb}, EndTurn, {0, Encode(SGameWon{})}}));
    Write("host", "forged_and_out_of_turn",
          Input({{0, joinStubb}, {1, joinFlask}, {0, Encode(Ship(2, 3, 3))}, {0, Encode(Turn(5, 5, 1, 7))},
                 {0, Encode(SGameWon{})}, {1, joinFlask}}));
    Write("host", "a_player_leaves_and_is_passed",
          Input({{0, joinStubb}, {1, joinFlask}, {0, Notice(ID_DISCONNECTION_NOTIFICATION)}, EndTurn,
                 {1, Encode(Turn(4, 4, 0, 4))}, EndTurn}));
    Write("host", "four_joins_one_leaves_one_comes",
          Input({{0, joinStubb}, {1, joinFlask}, {2, Encode(SPlayerJoin{2, 2, "Queequeg"})},
                 {3, Encode(SPlayerJoin{12, 12, "Tashtego"})}, {2, Notice(ID_CONNECTION_LOST)},
                 {4, Encode(SPlayerJoin{8, 8, "Queequeg"})}, {5, Encode(SPlayerJoin{9, 9, "Daggoo"})}}));
}

void Client()
{
    // The host's answer to this client's join, as the host sends it: the index, the roster, the turn, the ships.
    auto reply = [](int self, int ships) {
        std::vector<SStep> steps = {{0, Encode(SSetPlayerId{self})}};
        for (int i = 0; i < ships; ++i)
            steps.push_back({0, Encode(SPlayerInfo{i == 0 ? "Ahab" : "Mate", i, 2 + i, 3 + 2 * i})});
        steps.push_back({0, Encode(Turn(6, 6, 0, 1))});
        for (int i = 0; i < ships; ++i)
            steps.push_back({0, Encode(Ship(i, 2 + i, 3 + 2 * i))});
        return steps;
    };
    std::vector<SStep> joined = {{0, Notice(ID_CONNECTION_REQUEST_ACCEPTED)}};
    const std::vector<SStep> first = reply(1, 2);
    joined.insert(joined.end(), first.begin(), first.end());
    Write("client", "joined", Input(joined));

    std::vector<SStep> play = joined;
    play.insert(play.end(), {{0, Encode(Turn(7, 6, 1, 2))}, {0, Encode(Ship(0, 9, 9, true))}, EndTurn,
                             {0, Encode(Turn(7, 5, 0, 4))}});
    Write("client", "a_turn_round", Input(play));

    std::vector<SStep> another = joined;
    const std::vector<SStep> second = reply(2, 3);
    another.insert(another.end(), second.begin(), second.end());
    Write("client", "another_player_joins", Input(another));

    std::vector<SStep> won = joined;
    won.push_back({0, Encode(SGameWon{})});
    Write("client", "game_won", Input(won));

    std::vector<SStep> lost = joined;
    lost.push_back({0, Notice(ID_CONNECTION_LOST)});
    Write("client", "host_lost", Input(lost));

    Write("client", "not_reached", Input({{0, Notice(ID_CONNECTION_ATTEMPT_FAILED)}}));
    Write("client", "game_full", Input({{0, Notice(ID_NO_FREE_INCOMING_CONNECTIONS)}}));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    GOut = argv[1];
    Messages();
    BitStreams();
    Host();
    Client();
    std::printf("%d seeds written to %s\n", GWritten, argv[1]);
    return 0;
}
