// Direct pixel access to memory bitmaps, shared by the text and blend layers.
//
// Both layers write the bitmap's line pointers themselves instead of going through getpixel and putpixel,
// which is what makes them fast. The helpers here know the three packed pixel sizes and where the three colour
// channels sit inside a pixel value. Every formula of the two layers treats the three channels alike, so only
// the positions and widths of the channel fields matter here, never which of them is red.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/gfx.h"

// Where the three channel fields of a packed pixel value sit, and the largest value of each.
struct SChannelFields {
    int shift[3];
    int max[3];
};

// The fields of a 15, 16, 24 or 32 bpp pixel (5-5-5, 5-6-5 and 8-8-8 bits from the lowest bit up).
constexpr SChannelFields ChannelFieldsOfDepth(int depth)
{
    switch (depth) {
    case 15:
        return {{0, 5, 10}, {31, 31, 31}};
    case 16:
        return {{0, 5, 11}, {31, 63, 31}};
    default:
        return {{0, 8, 16}, {255, 255, 255}};
    }
}

// True when the fast paths may write the bitmap's line pointers: a memory bitmap of 15, 16, 24 or 32 bpp.
// Anything else (a screen bitmap, a paletted bitmap) goes through the library's own pixel calls.
inline bool HasDirectPixels(BITMAP* bmp)
{
    const int depth = bitmap_color_depth(bmp);
    return is_memory_bitmap(bmp) && (depth == 15 || depth == 16 || depth == 24 || depth == 32);
}

// Narrows an inclusive rectangle to the part of the bitmap that may be drawn: its clip rectangle, or the whole
// bitmap while clipping is switched off. False when nothing is left.
inline bool ClipToBitmap(const BITMAP* bmp, int& x1, int& y1, int& x2, int& y2)
{
    int left = 0;
    int top = 0;
    int right = bmp->w - 1;
    int bottom = bmp->h - 1;
    if (bmp->clip) {
        // The library keeps the right and bottom clip edges one past the last pixel.
        left = std::max(left, bmp->cl);
        top = std::max(top, bmp->ct);
        right = std::min(right, bmp->cr - 1);
        bottom = std::min(bottom, bmp->cb - 1);
    }
    x1 = std::max(x1, left);
    y1 = std::max(y1, top);
    x2 = std::min(x2, right);
    y2 = std::min(y2, bottom);
    return x1 <= x2 && y1 <= y2;
}

// Reading and writing one pixel of a line, per pixel size. 24 bpp pixels are three bytes, lowest byte first.
struct SPixels16 {
    static uint32_t Get(const uint8_t* line, int x) { return reinterpret_cast<const uint16_t*>(line)[x]; }
    static void Put(uint8_t* line, int x, uint32_t v) { reinterpret_cast<uint16_t*>(line)[x] = uint16_t(v); }
};

struct SPixels24 {
    static uint32_t Get(const uint8_t* line, int x)
    {
        const uint8_t* p = line + x * 3;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    static void Put(uint8_t* line, int x, uint32_t v)
    {
        uint8_t* p = line + x * 3;
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        p[2] = uint8_t(v >> 16);
    }
};

struct SPixels32 {
    static uint32_t Get(const uint8_t* line, int x) { return reinterpret_cast<const uint32_t*>(line)[x]; }
    static void Put(uint8_t* line, int x, uint32_t v) { reinterpret_cast<uint32_t*>(line)[x] = v; }
};

// The slow path for bitmaps without direct pixel access, through the library's pixel calls: a colour split into
// its three channels on the 0 to 255 scale, and one pixel mixed with it channel by channel, `mix(colour channel,
// pixel channel)` giving each new channel.
struct SChannels {
    SChannels(int depth, int colour)
        : depth(depth), c{uint32_t(getr_depth(depth, colour)), uint32_t(getg_depth(depth, colour)),
                          uint32_t(getb_depth(depth, colour))}
    {
    }

    template <class TMix> void MixInto(BITMAP* bmp, int x, int y, TMix mix) const
    {
        const int d = getpixel(bmp, x, y);
        putpixel(bmp, x, y,
                 makecol_depth(depth, int(mix(c[0], uint32_t(getr_depth(depth, d)))),
                               int(mix(c[1], uint32_t(getg_depth(depth, d)))),
                               int(mix(c[2], uint32_t(getb_depth(depth, d))))));
    }

    int depth;
    uint32_t c[3];
};
