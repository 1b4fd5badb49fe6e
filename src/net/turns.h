// The end of a turn: the whale moves, the ending ship and then the turn state are sent, and the next player
// gets a full turn.
#pragma once

void TurnSummary();
