// Tiles drawn under a translucent colour (the reach of the ship to move). The blend of one colour over one tile
// image gives the same pixels every frame, so each tinted tile is blended once, kept, and copied afterwards.
#pragma once

#include "platform/gfx.h"

// Draws `tile` at (x, y) of `dst` under `colour` blended in at `fact` / 256, exactly as blending the colour over
// the plain tile already drawn there would. The kept copy is made again whenever the tile image's pixels change;
// a tile or destination the copy cannot stand in for (not a 32 bpp memory bitmap) is blended in place.
void DrawTintedTile(BITMAP* dst, BITMAP* tile, int x, int y, int colour, int fact);

// Frees the kept copies.
void ForgetTintedTiles();
