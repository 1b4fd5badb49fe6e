// Headless matches between computer captains: how strong they are and how fast they play.
//
// Usage: ai_match GAMES SEED [CAPTAINS] [--against-baseline]
// Plays GAMES whole games, each on a fresh world laid out from SEED and the game's number, with CAPTAINS computer
// captains (4 unless given, 1 to 5). With --against-baseline two ships sail: one captain and one ship played the
// simple way of tools/auto_player (sail about, fish, sell at the nearest port, buy what it can) that, at size 5
// with a harpoon, attacks the whale only when it happens to lie within reach; the ship that moves first alternates
// from game to game. No window, no network: the game's rules on a world of its own.
//
// Output: one line per game (its winner, the rounds it took, each ship's size and gold), then
//   GAMES games: median R rounds, 90th percentile P, longest L, no capture in N
// and with --against-baseline how often each side won. A game still without a capture after MaxRounds rounds ends
// and counts under "no capture".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/captain.h"
#include "game/match.h"
#include "game/roster.h"
#include "game/ship.h"
#include "game/world.h"
#include "simple_player.h"

namespace {

constexpr int MaxRounds = 1000;

// The baseline: the simple player, which attacks the whale only when it happens to lie within reach.
bool BaselineTurn(SWorld& w, CShip& ship, const FAfterAction& after)
{
    return SimpleTurn(w, ship, after, true);
}

bool CaptainTurn(SWorld& w, CShip& ship, const FAfterAction& after)
{
    return PlayCaptainTurn(w, ship, after);
}

int Usage()
{
    std::fprintf(stderr, "usage: ai_match GAMES SEED [CAPTAINS] [--against-baseline]\n");
    return 2;
}

bool ParseCount(const char* text, int low, int high, int& out)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end || end == text || v < low || v > high)
        return false;
    out = static_cast<int>(v);
    return true;
}

int Percentile(std::vector<int> values, int percent)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // The nearest rank: the smallest value that at least `percent` per cent of the games reach.
    size_t rank = (values.size() * percent + 99) / 100;
    if (rank < 1)
        rank = 1;
    return values[rank - 1];
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args;
    bool againstBaseline = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--against-baseline")
            againstBaseline = true;
        else
            args.push_back(argv[i]);
    }
    int games = 0, seed = 0, captains = 4;
    if (args.size() < 2 || args.size() > 3 || !ParseCount(args[0].c_str(), 1, 1000000, games) ||
        !ParseCount(args[1].c_str(), 0, 1000000, seed) ||
        (args.size() == 3 && !ParseCount(args[2].c_str(), 1, MaxShips, captains)))
        return Usage();
    if (againstBaseline)
        captains = 2;

    const auto started = std::chrono::steady_clock::now();
    std::vector<int> rounds;
    int noCapture = 0, captainWins = 0, baselineWins = 0;
    for (int g = 0; g < games; ++g) {
        SWorld w;
        BuildWorld(w, static_cast<unsigned>(seed) * 1000003u + static_cast<unsigned>(g));
        std::vector<FPlayTurn> players;
        std::vector<bool> baseline;
        for (int i = 0; i < captains; ++i) {
            const bool isBaseline = againstBaseline && i == (g % 2 == 0 ? 1 : 0);
            AddPlayer(w, i, isBaseline ? "Baseline" : PickCaptainName(w));
            players.push_back(isBaseline ? FPlayTurn(BaselineTurn) : FPlayTurn(CaptainTurn));
            baseline.push_back(isBaseline);
        }
        const SMatchResult r = PlayMatch(w, players, MaxRounds, [](const SWorld&) {});
        std::string line = "game " + std::to_string(g + 1) + ": ";
        if (r.winner >= 0) {
            line += "winner " + w.GShip[r.winner]->name;
            rounds.push_back(r.rounds);
            if (baseline[r.winner])
                ++baselineWins;
            else
                ++captainWins;
        } else {
            line += "no capture";
            ++noCapture;
        }
        line += ", " + std::to_string(r.rounds) + " rounds;";
        for (const CShip* s : w.GShip)
            line += " " + s->name + " size " + std::to_string(s->size) + " gold " + std::to_string(s->gold) + ";";
        line.pop_back();
        std::printf("%s\n", line.c_str());
    }
    const int longest = rounds.empty() ? 0 : *std::max_element(rounds.begin(), rounds.end());
    std::printf("%d games: median %d rounds, 90th percentile %d, longest %d, no capture in %d\n", games,
                Percentile(rounds, 50), Percentile(rounds, 90), longest, noCapture);
    if (againstBaseline)
        std::printf("captain won %d, baseline won %d\n", captainWins, baselineWins);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "%.2f s\n", seconds);
    return 0;
}
