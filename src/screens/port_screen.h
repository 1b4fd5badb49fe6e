// The port screen: the ship's fish with their prices, selling a whole kind with one click, and the shop offers.
#pragma once

class CBuy;

// Draws a shop offer (its icon, and its price for the active ship on a strip below) and buys it on a click on the
// icon when the ship has the gold; the ship is then sent. Once per frame of the port screen.
void DrawOffer(CBuy& offer);

// Opens the port screen for the port at tile (x, y) and returns when the player closes it with OK or Enter.
// Started by the Enter Port button for the active ship standing on that port.
void EnterPort(int x, int y);
