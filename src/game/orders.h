// What a ship may do on the sea in its turn: sail within its action points, and attack the whale.
// The pointer's orders (screens/orders.h) and the computer captains go through these; the caller tells the other
// machines.
#pragma once

class CShip;
struct SWorld;

// Size level and harpoons a ship needs before it may attack the whale.
constexpr int HuntingSize = 5;
// Attack rolls at or above this capture the whale.
constexpr int CaptureRoll = 90;

// The grid distance between two tiles: columns plus rows (stopping at the largest int, whatever the values).
int GridDistance(int x1, int y1, int x2, int y2);

// Whether a ship other than `self` lies on the tile.
bool OtherShipOn(const SWorld& w, const CShip* self, int x, int y);

// Whether the whale lies on the tile.
bool WhaleOn(const SWorld& w, int x, int y);

// Whether the ship can sail to (x, y) now: another tile of water or a port on the map, within its action points,
// with no other ship and not the whale on it.
bool CanSail(const SWorld& w, const CShip& ship, int x, int y);

// Sails the ship to (x, y), spending the grid distance in action points. Check CanSail first.
void Sail(CShip& ship, int x, int y);

// Whether the ship is fit to hunt: size 5 or more and at least one harpoon.
bool CanHunt(const CShip& ship);

// Whether the ship can attack the whale now: fit to hunt, with the whale on another tile within its action points.
bool CanAttack(const SWorld& w, const CShip& ship);

// An attack's roll: two random numbers of 0 to 74, drawn in this order, added (0 to 148).
int RollAttack();

// An attack with this roll: it spends the ship's remaining action points and one harpoon whatever the outcome.
// True when the roll captures the whale.
bool HarpoonWhale(CShip& ship, int roll);
