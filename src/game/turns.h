// The turn cycle's rule: the next player in joining order gets the turn, with full action points, and the turn
// number counts on. The whale's walk (CWhale::Move) comes before it; net/session.h's TurnSummary runs the whole end
// of a turn and tells the other machines.
#pragma once

struct SWorld;

// Hands the turn to the next ship (after the last comes the first) with a full set of action points, and counts
// the turn number on; the count stops at its largest value rather than overflow.
void AdvanceTurn(SWorld& w);

// The whole end of a turn on one world: the whale wanders, then the next player gets the turn. The running game's
// TurnSummary does the same and tells the other machines between the two.
void EndTurn(SWorld& w);
