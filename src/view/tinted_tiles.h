// Tiles drawn under a translucent colour (the reach of the ship to move). The blend of one colour over one tile
// image gives the same pixels every frame, so each tinted tile is blended once, kept, and copied afterwards.
#pragma once

#include "platform/gfx.h"

// Draws `tile` at (x, y) of `dst` under `colour` blended in at `fact` / 256, exactly as blending the colour over
// the plain tile already drawn there would. The kept copy is made again whenever the tile image's pixels change
// (looked at once per pass, see below); a tile or destination the copy cannot stand in for (not a 32 bpp memory
// bitmap) is blended in place.
void DrawTintedTile(BITMAP* dst, BITMAP* tile, int x, int y, int colour, int fact);

// Starts a pass of tinted tiles, within which the tile images do not change: each kept copy is checked against
// its tile image once in a pass rather than at every tile drawn.
void NewTintedPass();

// Frees the kept copies.
void ForgetTintedTiles();
