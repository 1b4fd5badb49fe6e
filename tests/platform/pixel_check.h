// Reading the channels of test bitmaps and comparing whole bitmaps, for the text and blend tests.
//
// Channels are read at the depth's own precision (5 or 6 bits at 15 and 16 bpp) from the library's channel
// shifts, so the expectations never go through the code under test.
#pragma once

#include <string>

#include "platform/gfx.h"

// The largest value of channel k (0 red, 1 green, 2 blue) at a depth.
int ChannelMax(int depth, int k);
// Channel k of a pixel value at a depth, at the depth's own precision.
int Channel(int depth, int pixel, int k);
// A pixel value from three channels at the depth's own precision.
int FromChannels(int depth, const int channel[3]);

// Empty when both bitmaps hold the same pixels, else where and how the first difference lies.
std::string FirstDifference(BITMAP* expected, BITMAP* actual);

// Fills a bitmap with a fixed spread of colours, so that every blend meets many different channel values.
void FillPattern(BITMAP* bmp, unsigned seed);

// A copy of a bitmap of the same depth and size.
BITMAP* CopyOf(BITMAP* bmp);
