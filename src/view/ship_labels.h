// Names on the sea: every ship carries its player's name, and this machine's own ship wears a bright frame, so
// that the players at one table tell the ships apart at a glance.
#pragma once

#include <cstddef>

// The colour of the own ship's frame and name; the game uses it for nothing else.
int OwnShipColour();

// Where the name of ship `index` of GShip goes this frame: the plate behind it (corners inclusive) and the top
// left of the text. The plate sits centred at the bottom of the ship's tile, just above the bottom edge of a
// frame, one plate higher for each earlier ship on the same tile, and is shifted as far as needed to lie whole
// on the visible sea (below the top bar and left of the panel). `shown` is false for a ship without a name, or
// whose tile lies wholly off the visible sea.
struct SLabelPlace {
    bool shown = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int textX = 0, textY = 0;
};
SLabelPlace ShipLabelPlace(size_t index);

// The frame round the own ship's tile, then every name in `Font12` on a translucent dark plate: white, and the
// own ship's in its colour. Drawn after the ships and before the hovered tile's highlight and the panel.
void DrawShipNames();
