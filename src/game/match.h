// A whole game played out without a window or a network: computer players take their turns one after another on
// one world until one captures the whale or the game runs out of rounds. For the captains' tests and for
// tools/ai_match, which measures how strong and how fast they are.
#pragma once

#include <functional>
#include <vector>

class CShip;
struct SWorld;

// Told after every action that changed the world.
using FAfterAction = std::function<void(const SWorld&)>;

// Plays one whole turn of `ship` (which holds it) and returns true when it captured the whale. The end of the turn
// itself (the whale's walk, the next player) is the match's.
using FPlayTurn = std::function<bool(SWorld& w, CShip& ship, const FAfterAction& after)>;

// The most steps a captain takes in one turn. Every step spends something, so a turn ends long before; the cap
// only guards against a plan that would go round in circles.
constexpr int CaptainStepsPerTurn = 64;

// One turn of a computer captain: its steps one by one (game/captain.h) until it ends the turn.
bool PlayCaptainTurn(SWorld& w, CShip& ship, const FAfterAction& after);

struct SMatchResult {
    int winner = -1;   // the index of the capturing ship, or -1 when the rounds ran out
    int rounds = 0;    // rounds begun: every ship's turn once makes a round
};

// Plays the world's game from its current turn: players[i] plays ship i. A round is one turn of every ship; after
// `maxRounds` rounds without a capture the game ends without a winner.
SMatchResult PlayMatch(SWorld& w, const std::vector<FPlayTurn>& players, int maxRounds,
                       const FAfterAction& after = {});

// Whether the world is one the rules can reach: at most five ships, every ship on water or in a port, the turn
// naming a ship, and nothing a ship counts below zero or its hold over its size.
bool WorldValid(const SWorld& w);
