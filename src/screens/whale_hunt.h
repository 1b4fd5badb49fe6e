// The whale hunt as a player meets it: the attack's roll, its result screen and, on a capture, the end of the game.
// The rule itself (who may attack, what an attack costs, which rolls capture) is game/orders.h.
#pragma once

class CShip;

// The ship attacks the whale: draws the roll and resolves it (ResolveAttack).
void AttackWhale(CShip& ship);

// Spends the ship's remaining action points and one harpoon, shows the outcome of `roll` and, on a capture,
// tells the other machines and shows the victory screen.
void ResolveAttack(CShip& ship, int roll);

// The modal result screen of an attack with this roll; returns when the player closes it.
void AttackResult(int roll);
