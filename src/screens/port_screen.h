// The port screen: the ship's fish with their prices, selling a whole kind with one click, and the shop offers.
#pragma once

#include <string>

class CBuy;

// Draws a shop offer (its icon, its price for the active ship on a strip below, and under that what it is:
// "Bigger ship" or "Harpoon") and buys it on a click on the icon when the ship has the gold; the ship is then
// sent. A click that the gold does not cover leaves the note "Not enough gold (price N)". Once per frame of the
// port screen.
void DrawOffer(CBuy& offer);

// The note of the last click on an offer the ship could not pay, shown under the offers; empty after a purchase
// and whenever the port screen opens.
const std::string& ShopNote();
void ForgetShopNote();

// The top of the note's line: under the offers' captions (centred on the map view).
int ShopNoteY();

// Opens the port screen for the port at tile (x, y) and returns when the player closes it with OK, Enter or a
// fresh press of Escape.
// Started by the Enter Port button for the active ship standing on that port.
void EnterPort(int x, int y);
