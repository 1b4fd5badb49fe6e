// Fishing as a player meets it: the Fish button's action and the modal report of the catch.
// The catch itself is game/fishing.h.
#pragma once

struct SCatch;

// The modal report of a catch over the sea; returns when its OK button or Enter closes it.
void FishingReport(const SCatch& haul);

// The Fish button's action on the active ship: the catch goes into the hold, the report shows it, and once the
// report is closed the ship has no action points left and its new state is sent.
void GoFishing();
