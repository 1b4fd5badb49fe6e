// Fast translucent and additive rectangle fills.
//
// Both take corners inclusive, clip to the bitmap's clip rectangle and work on memory bitmaps of 15, 16, 24 and
// 32 bits per pixel. `colour` is a colour value of the bitmap's depth; `fact` runs from 0 to 255 (values outside
// are taken as 0 or 255). Channels are blended at the depth's own precision: 0 to 255 at 24 and 32 bpp, 0 to 31
// (0 to 63 for green at 16 bpp) at 15 and 16 bpp, where "255" below stands for that largest value.
#pragma once

#include "platform/gfx.h"

// result = (colour * fact + dest * (256 - fact)) / 256, per channel.
void BlendRectTrans(BITMAP* bmp, int x1, int y1, int x2, int y2, int colour, int fact);

// result = min(255, dest + colour * fact / 256), per channel.
void BlendRectAdd(BITMAP* bmp, int x1, int y1, int x2, int y2, int colour, int fact);
