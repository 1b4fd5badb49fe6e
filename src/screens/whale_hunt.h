// The whale hunt: a ship of size 5 or more with a harpoon attacks the whale on a tile within reach. The outcome
// is a roll of two random numbers; a capture wins the game for the player to move.
#pragma once

class CShip;

// Rolls at or above this capture the whale.
constexpr int CaptureRoll = 90;

// Spends the ship's remaining action points and one harpoon, shows the outcome of `roll` and, on a capture,
// tells the other machines and shows the victory screen. CShip::AttackWhale draws the roll and calls this.
void ResolveAttack(CShip& ship, int roll);

// The modal result screen of an attack with this roll; returns when the player closes it.
void AttackResult(int roll);
