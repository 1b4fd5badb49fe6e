// Computer captains in the host's game: adding one, playing their turns in steps the table can follow, and
// handing a captain's ship to a person when the sea is full.
//
// A captain lives on the host only; its ship is an ordinary ship of the roster. Its steps change the host's world
// through the rule functions (game/captain.h) and go out as the host's own messages (UpdateShip, TurnSummary,
// SendGameWon), so the clients see a captain as they see any player. Nothing of it opens a screen: the catch,
// the trade and the hunt's roll are shown to nobody, and a capture is recorded in GNet.won for the game to show.
#pragma once

#include <string>

// A captain's steps come half a second apart at 60 ticks a second, and its whole turn ends within 4 s.
constexpr int CaptainStepTicks = 30;
constexpr int CaptainTurnTicks = 240;
// After this many steps the rest of a turn goes faster, so that even a busy turn ends in time.
constexpr int CaptainPacedSteps = 6;
constexpr int CaptainQuickStepTicks = 6;

// Whether this machine may add a captain now: it hosts a running game with fewer than five ships.
bool CanAddCaptain();

// Adds a captain's ship on a free water tile under a captain's name and tells every client, as a join does.
// Returns the new ship's index, or -1 when no captain can be added.
int AddCaptain();

// Whether a computer captain plays ship `index` (known on the host).
bool IsCaptainShip(int index);

// Once per logic tick: on the host, the captain that holds the turn takes its next step when its time has come,
// and ends its turn when it has nothing left to do. Elsewhere, and while a person holds the turn, nothing.
void CaptainsThink();

// On the host, when a person named `name` joins a full sea: the most recently added captain's ship becomes that
// person's, as it stands, and the status says so. Returns the ship's index, or -1 when no captain sails.
int TakeOverCaptain(const std::string& name);

// On the host alone at sea: the hint in the top bar's status area on how to get company. Empty otherwise.
std::string AloneHint();
