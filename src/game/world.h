// The world every start of the program lays out: the sea map with its land ring, shallow sea and deep centre,
// the shop offers, the four ports on the ring and the whale on a random water tile. Nothing of it is read from
// a file or sent over the network; every machine builds the same map and offers by construction.
#pragma once

// The sea map: land everywhere, shallow water inside the ring, deep water in the centre, then the fish bands.
void BuildSeaMap();

// The rest, once the icons are loaded: the port count, the two shop offers, the four ports on their tiles and
// the whale. Random draws in this order: each port's docking space and fee, then the whale's column, row and
// heading.
void BuildWorldRest();

// Delete the ships (emptying GShip), the ports, the offers, then forget the selection and delete the map and the
// whale. Safe to call when nothing was built.
void ReleaseWorld();

// A known world for tests: release whatever exists, seed the generator with a fixed value, build the map and the
// rest, and put the turn, the view, the click latch, the selection and the status text back to their start.
void ResetWorldForTests();
