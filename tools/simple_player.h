// The simple player: the long game's automatic players and the baseline that the computer captains are
// measured against in ai_match play this way, through the game's own rules.
//
// It trades in a port (sells every fish, then buys a bigger ship or, at full size, a harpoon), attacks a whale
// within reach when it hunts, and otherwise sails to the nearest port when the hold is three quarters full or a
// bigger ship is affordable, fishes (two times in three) or sails about.
#pragma once

#include "game/match.h"

class CShip;
struct SWorld;

// One whole turn of `ship` but its end, which the caller makes. `after` runs after every action (a network game
// sends the ship there). Without `hunts` the whale is never attacked. Returns whether the whale was captured.
bool SimpleTurn(SWorld& w, CShip& ship, const FAfterAction& after, bool hunts);
