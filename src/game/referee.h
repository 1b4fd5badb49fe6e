// What the host holds its clients to. A client's machine acts and sends the result; the host checks each result
// against its own copy of the world before it takes it and passes it on. A check, not a second simulation: random
// outcomes (the size of a catch, the whale's walk, the capture roll) stay the acting machine's, and only their
// bounds are checked.
#pragma once

class CShip;
struct SWorld;

// Whether a ship's values hang together: the values that follow from the size match it (hull, action points,
// hold and catch), the hold's count is the sum of its fish and fits the hold, and nothing is below zero or past
// the bounds above.
bool ShipSane(const CShip& ship);

// Whether `after` can follow `before`, the same ship, by one action of its player in that player's turn: nothing
// (a turn's end, a sale of a kind the ship has none of), a move within the action points onto free water or a port,
// a fishing action on water (its catch within the capacity and the hold; it ends the moves), a sale of one whole
// kind at the port's price, a bigger ship or a harpoon bought in port at the shop's price, or an attack on the whale
// within reach by a ship fit to hunt (it spends a harpoon and the moves).
bool LegalShipStep(const SWorld& w, const CShip& before, const CShip& after);

// Whether the end of the current turn can give these values: the next player in joining order, the next turn
// number, the whale at most its speed in steps from where it was, with its speed unchanged.
bool LegalTurnPass(const SWorld& w, int turn, int turnNR, int whaleX, int whaleY, int whaleSpeed);

// Whether the player to move can have captured the whale just now: its ship fit to hunt with the whale within reach.
bool LegalCapture(const SWorld& w, const CShip& ship);
