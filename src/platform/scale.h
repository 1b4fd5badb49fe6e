// The game drawn at 800 by 600 and shown enlarged by a whole factor, each pixel a square of pixels, so that
// pictures and text stay crisp on large desktops while every position in the game stays in game pixels.
#pragma once

#include "platform/gfx.h"

// The game's own size, in game pixels.
const int GAME_WIDTH = 800;
const int GAME_HEIGHT = 600;

// The largest whole factor k with the enlarged game (800k by 600k) within 90% of the desktop's width and of its
// height; at least 1, and 1 when the desktop size is unknown (zero or negative).
int WindowScale(int desktopWidth, int desktopHeight);

// Copies `src` to the top left of `dst` enlarged k times: source pixel (x, y) fills the k by k square whose top
// left is (k x, k y). Only the part inside the destination's clip rectangle is written (the whole destination
// when clipping is off). Any bitmap the library can draw on may be the destination, the screen included. Both
// should have the same colour depth; otherwise the source is first converted to the destination's. Factors
// below 1 are taken as 1, which is a plain copy.
void ScaleBlit(BITMAP* src, BITMAP* dst, int k);

// The game coordinate of a window coordinate at factor k: the pixel whose square holds it (rounded down, also
// left of or above the window). Factors below 1 are taken as 1.
int GameCoord(int windowCoord, int k);

// The largest factor for the desktop the library reports (WindowScale of its size); 1 when it cannot say, as
// without a window system.
int DesktopWindowScale();

// The factor after k when stepping through 1 to `largest` and back to 1 (F11); 1 when nothing larger fits.
int NextWindowFactor(int k, int largest);

// The pointer in game pixels: the library's pointer position (window pixels) mapped back through the window's
// factor (GfxWindowFactor). Every reader of the pointer goes through these.
int PointerX();
int PointerY();
