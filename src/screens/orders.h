// Orders given with the pointer: a click on a tile within reach sails the active ship there, a click on the
// whale's tile attacks it. Only this machine's own ship takes orders, one per press.
#pragma once

class CShip;

// The active player's orders for one tick (the main loop calls it for the ship whose turn it is): acts on a press
// nobody has used yet, over the visible sea, on the tile under the pointer. A move uses up the press and sends the
// ship; an attack runs the hunt (screens/whale_hunt.h) and then sends the ship.
void ShipThink(CShip& ship);
