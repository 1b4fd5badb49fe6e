#include "platform/scale.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/pixels.h"

namespace {

// Paletted pixels: one byte each, copied as they are.
struct SPixels8 {
    static uint32_t Get(const uint8_t* line, int x) { return line[x]; }
    static void Put(uint8_t* line, int x, uint32_t v) { line[x] = uint8_t(v); }
};

// Writes the enlarged columns x1..x2 of one destination line into `out`, from the source line `src`: each source
// pixel becomes k neighbouring pixels. The first square may be cut by the left edge of the clip rectangle.
template <class TPixels>
void ExpandLine(const uint8_t* src, uint8_t* out, int x1, int x2, int k)
{
    int sx = x1 / k;
    int run = k - x1 % k;
    int x = 0;
    const int n = x2 - x1 + 1;
    while (x < n) {
        const uint32_t v = TPixels::Get(src, sx++);
        const int end = std::min(x + run, n);
        for (; x < end; ++x)
            TPixels::Put(out, x, v);
        run = k;
    }
}

// The common factors with the square's width known to the compiler, which unrolls the inner loop.
template <class TPixels, int K>
void ExpandLineBy(const uint8_t* src, uint8_t* out, int x1, int x2)
{
    if (x1 % K != 0 || (x2 + 1) % K != 0) {
        ExpandLine<TPixels>(src, out, x1, x2, K);
        return;
    }
    const int first = x1 / K;
    const int count = (x2 + 1) / K - first;
    for (int i = 0; i < count; ++i) {
        const uint32_t v = TPixels::Get(src, first + i);
        for (int j = 0; j < K; ++j)
            TPixels::Put(out, i * K + j, v);
    }
}

template <class TPixels>
void Expand(const uint8_t* src, uint8_t* out, int x1, int x2, int k)
{
    switch (k) {
    case 2:
        ExpandLineBy<TPixels, 2>(src, out, x1, x2);
        break;
    case 3:
        ExpandLineBy<TPixels, 3>(src, out, x1, x2);
        break;
    default:
        ExpandLine<TPixels>(src, out, x1, x2, k);
        break;
    }
}

int BytesPerPixel(int depth)
{
    return depth == 8 ? 1 : (depth == 15 || depth == 16) ? 2 : depth == 24 ? 3 : 4;
}

// Each destination line is reached through the library's line calls, which is what lets the screen be the
// destination: a window's frame buffer learns which of its lines changed from them. Every source line is
// enlarged once into a buffer and copied onto the k destination lines it covers.
void ScaleLines(BITMAP* src, BITMAP* dst, int k, int x1, int y1, int x2, int y2)
{
    const int depth = bitmap_color_depth(dst);
    const int bytes = BytesPerPixel(depth);
    const size_t width = size_t(x2 - x1 + 1) * size_t(bytes);
    std::vector<uint8_t> line(width);
    acquire_bitmap(dst);
    bmp_select(dst);
    int expanded = -1;
    for (int y = y1; y <= y2; ++y) {
        const int sy = y / k;
        if (sy != expanded) {
            const uint8_t* from = reinterpret_cast<const uint8_t*>(bmp_read_line(src, sy));
            switch (depth) {
            case 8:
                Expand<SPixels8>(from, line.data(), x1, x2, k);
                break;
            case 15:
            case 16:
                Expand<SPixels16>(from, line.data(), x1, x2, k);
                break;
            case 24:
                Expand<SPixels24>(from, line.data(), x1, x2, k);
                break;
            default:
                Expand<SPixels32>(from, line.data(), x1, x2, k);
                break;
            }
            bmp_unwrite_line(src);
            expanded = sy;
        }
        uint8_t* to = reinterpret_cast<uint8_t*>(bmp_write_line(dst, y));
        std::memcpy(to + size_t(x1) * size_t(bytes), line.data(), width);
    }
    bmp_unwrite_line(dst);
    release_bitmap(dst);
}

}  // namespace

int WindowScale(int desktopWidth, int desktopHeight)
{
    if (desktopWidth <= 0 || desktopHeight <= 0)
        return 1;
    // 800 k <= 0.9 w  is  8000 k <= 9 w, in whole numbers.
    const long long byWidth = 9LL * desktopWidth / (10LL * GAME_WIDTH);
    const long long byHeight = 9LL * desktopHeight / (10LL * GAME_HEIGHT);
    return int(std::max(1LL, std::min(byWidth, byHeight)));
}

void ScaleBlit(BITMAP* src, BITMAP* dst, int k)
{
    if (!src || !dst)
        return;
    k = std::max(k, 1);
    if (bitmap_color_depth(src) != bitmap_color_depth(dst)) {
        BITMAP* converted = create_bitmap_ex(bitmap_color_depth(dst), src->w, src->h);
        if (!converted)
            return;
        blit(src, converted, 0, 0, 0, 0, src->w, src->h);
        ScaleBlit(converted, dst, k);
        destroy_bitmap(converted);
        return;
    }
    if (k == 1) {
        blit(src, dst, 0, 0, 0, 0, src->w, src->h);
        return;
    }
    int x1 = 0;
    int y1 = 0;
    int x2 = src->w * k - 1;
    int y2 = src->h * k - 1;
    if (!ClipToBitmap(dst, x1, y1, x2, y2))
        return;
    ScaleLines(src, dst, k, x1, y1, x2, y2);
}

int GameCoord(int windowCoord, int k)
{
    k = std::max(k, 1);
    // Division in C++ rounds towards zero; a point left of or above the window belongs to the pixel before.
    const int q = windowCoord / k;
    return (windowCoord % k < 0) ? q - 1 : q;
}

int DesktopWindowScale()
{
    int w = 0;
    int h = 0;
    if (get_desktop_resolution(&w, &h) != 0)
        return 1;
    return WindowScale(w, h);
}

int NextWindowFactor(int k, int largest)
{
    return (k >= 1 && k < largest) ? k + 1 : 1;
}

int PointerX()
{
    return GameCoord(mouse_x, GfxWindowFactor());
}

int PointerY()
{
    return GameCoord(mouse_y, GfxWindowFactor());
}
