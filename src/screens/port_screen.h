// The port screen: the ship's fish with their prices, selling a whole kind with one click, and the shop offers.
#pragma once

// Opens the port screen for the port at tile (x, y) and returns when the player closes it with OK or Enter.
// Started by the Enter Port button for the active ship standing on that port.
void EnterPort(int x, int y);
