/*
 * Test helpers that split a pixel into red, green and blue at its depth's own precision and build
 * one back, compare bitmaps, fill them with a repeatable pattern and copy them. Channel and
 * FromChannels take the position from Shift and the width from ChannelMax, so in-range channels
 * survive a round trip.
 */
#include "platform/pixel_check.h"

#include <cstdlib>
#include <sstream>

namespace {

// Any depth other than 15, 16 and 24 takes the 32 bpp shifts, and any k other than 0 or 1 counts
// as blue.
int Shift(int depth, int k)
{
    switch (depth) {
    case 15:
        return k == 0 ? _rgb_r_shift_15 : k == 1 ? _rgb_g_shift_15 : _rgb_b_shift_15;
    case 16:
        return k == 0 ? _rgb_r_shift_16 : k == 1 ? _rgb_g_shift_16 : _rgb_b_shift_16;
    case 24:
        return k == 0 ? _rgb_r_shift_24 : k == 1 ? _rgb_g_shift_24 : _rgb_b_shift_24;
    default:
        return k == 0 ? _rgb_r_shift_32 : k == 1 ? _rgb_g_shift_32 : _rgb_b_shift_32;
    }
}

}  // namespace

int ChannelMax(int depth, int k)
{
    if (depth == 15)
        return 31;
    // Only 16 bpp gives green an extra bit, 63 against 31.
    if (depth == 16)
        return k == 1 ? 63 : 31;
    return 255;
}

int Channel(int depth, int pixel, int k)
{
    // With a green shift of 5 at 16 bpp, pixel 0x07E0 gives (0x07E0 >> 5) & 63 = 63.
    return (pixel >> Shift(depth, k)) & ChannelMax(depth, k);
}

int FromChannels(int depth, const int channel[3])
{
    int pixel = 0;
    for (int k = 0; k < 3; ++k)
        pixel |= channel[k] << Shift(depth, k);
    return pixel;
}

std::string FirstDifference(BITMAP* expected, BITMAP* actual)
{
    std::ostringstream out;
    if (expected->w != actual->w || expected->h != actual->h) {
        out << "sizes differ";
        return out.str();
    }
    const int depth = bitmap_color_depth(expected);
    for (int y = 0; y < expected->h; ++y) {
        for (int x = 0; x < expected->w; ++x) {
            const int e = getpixel(expected, x, y);
            const int a = getpixel(actual, x, y);
            // Raw pixel values are compared; channels are decoded only for the message, at the
            // expected bitmap's depth.
            if (e == a)
                continue;
            out << "at (" << x << ", " << y << ") expected (" << Channel(depth, e, 0) << ", " << Channel(depth, e, 1)
                << ", " << Channel(depth, e, 2) << ") got (" << Channel(depth, a, 0) << ", " << Channel(depth, a, 1)
                << ", " << Channel(depth, a, 2) << ")";
            return out.str();
        }
    }
    return "";
}

void FillPattern(BITMAP* bmp, unsigned seed)
{
    // The same seed gives the same pattern on every run.
    srand(seed);
    const int depth = bitmap_color_depth(bmp);
    for (int y = 0; y < bmp->h; ++y) {
        for (int x = 0; x < bmp->w; ++x) {
            int channel[3];
            for (int k = 0; k < 3; ++k)
                channel[k] = rand() % (ChannelMax(depth, k) + 1);
            // Some pixels at the extremes, where rounding and saturation show.
            if ((x + y) % 7 == 0)
                channel[0] = channel[1] = channel[2] = 0;
            // Where x + y leaves 1 over 7, as at (0, 1) or (3, 5), every channel is at its
            // maximum.
            if ((x + y) % 7 == 1)
                for (int k = 0; k < 3; ++k)
                    channel[k] = ChannelMax(depth, k);
            putpixel(bmp, x, y, FromChannels(depth, channel));
        }
    }
}

BITMAP* CopyOf(BITMAP* bmp)
{
    BITMAP* copy = create_bitmap_ex(bitmap_color_depth(bmp), bmp->w, bmp->h);
    blit(bmp, copy, 0, 0, 0, 0, bmp->w, bmp->h);
    return copy;
}
