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
#include "game/fishing.h"
#include "game/map.h"
#include "game/match.h"
#include "game/orders.h"
#include "game/port.h"
#include "game/roster.h"
#include "game/ship.h"
#include "game/shop.h"
#include "game/whale.h"
#include "game/world.h"

namespace {

constexpr int MaxRounds = 1000;

// The nearest port that no other ship lies in, or the nearest of all when every one is taken.
const CPort* NearestPort(const SWorld& w, const CShip& ship)
{
    const CPort* best = nullptr;
    int bestCost = 0;
    for (const CPort* port : w.GPort) {
        const int cost = GridDistance(ship.x, ship.y, port->x, port->y) +
                         (OtherShipOn(w, &ship, port->x, port->y) ? 100 : 0);
        if (!best || cost < bestCost) {
            best = port;
            bestCost = cost;
        }
    }
    return best;
}

// To the free tile in reach nearest the goal; when nothing in reach is nearer, to any free tile in reach.
void BaselineSail(SWorld& w, CShip& ship, int goalX, int goalY, const FAfterAction& after)
{
    int bestX = ship.x, bestY = ship.y;
    int best = GridDistance(ship.x, ship.y, goalX, goalY);
    int anyX = ship.x, anyY = ship.y, seen = 0;
    for (int y = 0; y < CMap::Size; ++y)
        for (int x = 0; x < CMap::Size; ++x) {
            if (!CanSail(w, ship, x, y))
                continue;
            const int left = GridDistance(x, y, goalX, goalY);
            if (left < best) {
                best = left;
                bestX = x;
                bestY = y;
            }
            if (rand() % ++seen == 0) {
                anyX = x;
                anyY = y;
            }
        }
    if (bestX == ship.x && bestY == ship.y) {
        bestX = anyX;
        bestY = anyY;
    }
    if (bestX == ship.x && bestY == ship.y)
        return;
    Sail(ship, bestX, bestY);
    after(w);
}

// The baseline's whole turn: trade in a port, attack a whale within reach, then sail to port when the hold is
// three quarters full or a bigger ship is affordable, otherwise fish (two times in three) or sail about.
bool BaselineTurn(SWorld& w, CShip& ship, const FAfterAction& after)
{
    const STile* here = w.Map->At(ship.x, ship.y);
    if (here->type == Port) {
        if (const CPort* port = PortAt(w, ship.x, ship.y)) {
            for (int k = 0; k < FishKinds; ++k) {
                SellFish(ship, *port, k);
                after(w);
            }
            if (ship.size < HuntingSize && ship.gold >= OfferPrice(BuySize, ship)) {
                BuyOffer(ship, BuySize);
                after(w);
            } else if (ship.size >= HuntingSize && ship.harpoons < 3 && ship.gold >= OfferPrice(BuyHarpoon, ship)) {
                BuyOffer(ship, BuyHarpoon);
                after(w);
            }
        }
    }
    if (CanAttack(w, ship)) {
        const bool captured = HarpoonWhale(ship, RollAttack());
        after(w);
        return captured;
    }

    const bool wantPort = ship.cargo * 4 >= ship.cargoMax * 3 ||
                          (ship.size < HuntingSize && ship.gold >= OfferPrice(BuySize, ship));
    const bool water = here->type == ShallowWater || here->type == DeepWater;
    if (wantPort) {
        const CPort* port = NearestPort(w, ship);
        BaselineSail(w, ship, port->x, port->y, after);
    } else if (water && ship.cargo < ship.cargoMax && rand() % 3 != 0) {
        CatchFish(w, ship);
        EndFishing(ship);
        after(w);
    } else {
        const int x = rand() % CMap::Size;
        const int y = rand() % CMap::Size;
        BaselineSail(w, ship, x, y, after);
    }
    return false;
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
