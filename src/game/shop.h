// Trading in a port: selling a whole kind of fish at the port's price, and buying what the shop offers.
// The port screen (screens/port_screen.h) shows both and calls these; the caller tells the other machines.
#pragma once

#include "game/buy.h"

class CShip;
class CPort;
struct SWorld;

// Fish kinds in the usual order: small, large, huge, other.
constexpr int FishKinds = 4;

// The last port standing on the tile (x, y), or null; only its prices are used.
const CPort* PortAt(const SWorld& w, int x, int y);

// How many fish of kind `kind` the ship holds, and what the port pays for one.
short& FishCount(CShip& ship, int kind);
short FishCount(const CShip& ship, int kind);
int FishPrice(const CPort& port, int kind);

// Sells every fish of kind `kind` at the port's price: the gold goes up (stopping at the largest int), the hold
// goes down.
void SellFish(CShip& ship, const CPort& port, int kind);

// What an offer costs this ship: every size level makes both offers dearer.
int OfferPrice(EBuyType type, const CShip& ship);

// Buys the offer when the ship has the gold: the price is paid, a bigger ship raises the size, and the ship
// takes what it bought (CShip::Upgrade). False, changing nothing, when the gold does not reach, or the ship is as
// big or holds as many harpoons as a ship can (game/ship.h).
bool BuyOffer(CShip& ship, EBuyType type);
