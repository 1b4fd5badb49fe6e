// Draws all of the game's pictures and makes all of its sounds in code, and writes them into a data folder.
//
//     make_assets <data-dir> [<dist-dir>]
//
// With a second folder it also draws the desktop icons, 64 and 128 pixels square, as
// <dist-dir>/icons/64x64/tidewater.png and icons/128x128/tidewater.png.
//
// Nothing is read: every image is painted from noise, waves, gradients and the library's drawing primitives,
// and every sound is mixed from sines, envelopes and filtered noise, with fixed random seeds, so a run always
// writes the same files. Shapes are drawn four times larger and then shrunk, which smooths their edges; images
// that the game copies with transparency keep a hard edge against the mask colour (magenta), because a blended
// fringe would show as a pink halo.
//
// Sizes the game relies on: tileset 256x64 (land, shallow, deep, port), ship up to 64x64, cursor 16x16, fish
// icons 40x40, shop icons 80x80, side panel 173x600, dialog 400x300, port screen 400x450.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/gfx.h"

namespace {

const int SS = 4;  // supersampling factor: shapes are drawn this many times larger, then shrunk
const float PI = 3.14159265f;

// ---------------------------------------------------------------------------------------------------------------
// Colours and small maths

struct SRgb
{
    float r, g, b;
};

SRgb Mix(SRgb a, SRgb b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

SRgb Scale(SRgb a, float f)
{
    return {a.r * f, a.g * f, a.b * f};
}

float Clamp01(float v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

float Smooth(float e0, float e1, float v)
{
    float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

int ToCol(SRgb c)
{
    auto ch = [](float v) { return int(std::lround(std::min(255.0f, std::max(0.0f, v)))); };
    int r = ch(c.r), g = ch(c.g), b = ch(c.b);
    // Art must never hit the mask colour by accident.
    if (r == 255 && g == 0 && b == 255)
        g = 1;
    return makecol32(r, g, b);
}

SRgb FromCol(int c)
{
    return {float(getr32(c)), float(getg32(c)), float(getb32(c))};
}

const int MASK = MASK_COLOR_32;

float Rand01()
{
    return float(rand()) / float(RAND_MAX);
}

// Value noise on a lattice that wraps around, so a texture built from it repeats every `size` pixels and tiles
// without seams.
class CTileNoise
{
public:
    explicit CTileNoise(int cells) : cells_(cells), v_(size_t(cells * cells))
    {
        for (float& x : v_)
            x = Rand01();
    }

    float At(float px, float py, float size) const
    {
        float fx = px * cells_ / size, fy = py * cells_ / size;
        int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
        float tx = Smooth(0, 1, fx - x0), ty = Smooth(0, 1, fy - y0);
        float a = V(x0, y0) + (V(x0 + 1, y0) - V(x0, y0)) * tx;
        float b = V(x0, y0 + 1) + (V(x0 + 1, y0 + 1) - V(x0, y0 + 1)) * tx;
        return a + (b - a) * ty;
    }

private:
    float V(int x, int y) const
    {
        x = ((x % cells_) + cells_) % cells_;
        y = ((y % cells_) + cells_) % cells_;
        return v_[size_t(y * cells_ + x)];
    }

    int cells_;
    std::vector<float> v_;
};

// Several octaves of wrapping noise; 0..1 with most values near the middle.
class CFractal
{
public:
    CFractal(int firstCells, int octaves)
    {
        for (int i = 0; i < octaves; ++i)
            oct_.emplace_back(firstCells << i);
    }

    float At(float x, float y, float size) const
    {
        float sum = 0, amp = 1, total = 0;
        for (const CTileNoise& n : oct_) {
            sum += n.At(x, y, size) * amp;
            total += amp;
            amp *= 0.5f;
        }
        return sum / total;
    }

private:
    std::vector<CTileNoise> oct_;
};

// ---------------------------------------------------------------------------------------------------------------
// Drawing on the enlarged canvas; every coordinate is in pixels of the final image.

int S(float v)
{
    return int(std::lround(v * SS));
}

BITMAP* NewCanvas(int w, int h, int fill)
{
    BITMAP* b = create_bitmap_ex(32, w * SS, h * SS);
    clear_to_color(b, fill);
    return b;
}

void Rect(BITMAP* b, float x1, float y1, float x2, float y2, int c)
{
    rectfill(b, S(x1), S(y1), S(x2) - 1, S(y2) - 1, c);
}

void Ellipse(BITMAP* b, float cx, float cy, float rx, float ry, int c)
{
    ellipsefill(b, S(cx), S(cy), std::max(1, S(rx)), std::max(1, S(ry)), c);
}

void Circle(BITMAP* b, float cx, float cy, float r, int c)
{
    circlefill(b, S(cx), S(cy), std::max(1, S(r)), c);
}

void Poly(BITMAP* b, const std::vector<std::pair<float, float>>& pts, int c)
{
    std::vector<int> p;
    for (const auto& q : pts) {
        p.push_back(S(q.first));
        p.push_back(S(q.second));
    }
    polygon(b, int(pts.size()), p.data(), c);
}

// A line `w` pixels wide with round ends.
void Thick(BITMAP* b, float x1, float y1, float x2, float y2, float w, int c)
{
    float dx = x2 - x1, dy = y2 - y1, len = std::sqrt(dx * dx + dy * dy);
    if (len > 0) {
        float nx = -dy / len * w / 2, ny = dx / len * w / 2;
        Poly(b, {{x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}}, c);
    }
    Circle(b, x1, y1, w / 2, c);
    Circle(b, x2, y2, w / 2, c);
}

// A wide open curve through the given points.
void Curve(BITMAP* b, const std::vector<std::pair<float, float>>& pts, float w, int c)
{
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        Thick(b, pts[i].first, pts[i].second, pts[i + 1].first, pts[i + 1].second, w, c);
}

using FShape = std::function<void(BITMAP*, int)>;
using FPaint = std::function<SRgb(float x, float y, SRgb under)>;

// Paints every canvas pixel that `shape` covers with the colour `paint` gives for it; `paint` sees the position
// in final-image pixels and the colour already there, so it can shade, texture or blend.
void Paint(BITMAP* b, const FShape& shape, const FPaint& paint)
{
    BITMAP* m = create_bitmap_ex(32, b->w, b->h);
    clear_to_color(m, 0);
    shape(m, makecol32(255, 255, 255));
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x)
            if (_getpixel32(m, x, y) != 0)
                _putpixel32(b, x, y, ToCol(paint((x + 0.5f) / SS, (y + 0.5f) / SS, FromCol(_getpixel32(b, x, y)))));
    destroy_bitmap(m);
}

// Fills the whole canvas from a colour function.
void FillAll(BITMAP* b, const std::function<SRgb(float x, float y)>& fn)
{
    Paint(b, [](BITMAP* m, int c) { clear_to_color(m, c); }, [&](float x, float y, SRgb) { return fn(x, y); });
}

// Solid colour with an opacity, over what is there.
FPaint Ink(SRgb c, float alpha)
{
    return [c, alpha](float, float, SRgb under) { return Mix(under, c, alpha); };
}

// Shrinks the canvas to the final image. With `masked`, an output pixel is transparent when most of its samples
// are, and otherwise the average of its opaque samples only. With `alpha` as well (the desktop icons), it keeps
// that average and is as opaque as the share of its samples that are drawn.
BITMAP* Shrink(BITMAP* big, bool masked, bool alpha = false)
{
    int w = big->w / SS, h = big->h / SS;
    BITMAP* out = create_bitmap_ex(32, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, bl = 0;
            int n = 0;
            for (int sy = 0; sy < SS; ++sy)
                for (int sx = 0; sx < SS; ++sx) {
                    int c = _getpixel32(big, x * SS + sx, y * SS + sy);
                    if (masked && c == MASK)
                        continue;
                    r += getr32(c);
                    g += getg32(c);
                    bl += getb32(c);
                    ++n;
                }
            if (alpha)
                _putpixel32(out, x, y, n == 0 ? 0 : makeacol32(int(std::lround(r / n)), int(std::lround(g / n)),
                                                               int(std::lround(bl / n)), n * 255 / (SS * SS)));
            else if (masked && n * 2 < SS * SS)
                _putpixel32(out, x, y, MASK);
            else
                _putpixel32(out, x, y, ToCol({r / n, g / n, bl / n}));
        }
    return out;
}

// A dark rim around a masked sprite so it reads on any background.
void Outline(BITMAP* b, SRgb c)
{
    BITMAP* src = create_bitmap_ex(32, b->w, b->h);
    blit(b, src, 0, 0, 0, 0, b->w, b->h);
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x) {
            if (_getpixel32(src, x, y) != MASK)
                continue;
            bool edge = false;
            const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& o : d) {
                int nx = x + o[0], ny = y + o[1];
                if (nx >= 0 && ny >= 0 && nx < b->w && ny < b->h && _getpixel32(src, nx, ny) != MASK)
                    edge = true;
            }
            if (edge)
                _putpixel32(b, x, y, ToCol(c));
        }
    destroy_bitmap(src);
}

// ---------------------------------------------------------------------------------------------------------------
// Textures shared by several images


struct STextures
{
    CFractal waterLow{4, 2};
    CFractal waterFine{8, 3};
    CFractal warp{2, 3};
    CFractal crestBreak{4, 2};
    CFractal landLow{4, 2};
    CFractal landFine{16, 2};
    CFractal sand{8, 2};
    CFractal paper{4, 5};
    CFractal grain{2, 4};
};

// The textures of this run, made once after the seed is set.
const STextures* GTextures = nullptr;

// Sea water, tiling every 64 pixels. Shallow water is a light turquoise over a sandy bottom; deep water is a dark
// blue with fainter swell.
SRgb Water(float x, float y, bool deep)
{
    const STextures& t = *GTextures;
    float low = t.waterLow.At(x, y, 64), fine = t.waterFine.At(x, y, 64);
    float w1 = (t.warp.At(x, y, 64) - 0.5f) * 2 * PI * 1.2f;
    float w2 = (t.warp.At(y + 17, x + 31, 64) - 0.5f) * 2 * PI * 1.2f;
    // Integer wave numbers keep the waves continuous across the tile's edges.
    float a = std::sin(2 * PI * (1 * x + 3 * y) / 64 + w1);
    float b = std::sin(2 * PI * (-2 * x + 3 * y) / 64 + w2);
    float crest = std::pow(std::max(0.0f, a), 10.0f) + 0.7f * std::pow(std::max(0.0f, b), 12.0f);
    crest *= Smooth(0.35f, 0.7f, t.crestBreak.At(x, y, 64));
    SRgb c;
    if (!deep) {
        c = Mix({58, 150, 172}, {90, 180, 188}, Smooth(0.3f, 0.7f, low));
        c = Scale(c, 0.93f + 0.14f * fine);
        c = Mix(c, {214, 240, 240}, Clamp01(crest * 0.55f));
    } else {
        c = Mix({22, 56, 112}, {34, 78, 136}, Smooth(0.3f, 0.7f, low));
        c = Scale(c, 0.92f + 0.16f * fine);
        c = Mix(c, {120, 170, 210}, Clamp01(crest * 0.38f));
        c = Mix(c, {10, 30, 70}, Clamp01(std::pow(std::max(0.0f, -a), 6.0f) * 0.25f));
    }
    return c;
}

// Grassy coast with sandy patches, tiling every 64 pixels.
SRgb Land(float x, float y)
{
    const STextures& t = *GTextures;
    float low = t.landLow.At(x, y, 64), fine = t.landFine.At(x, y, 64), sand = t.sand.At(x + 9, y + 3, 64);
    SRgb grass = Mix({88, 126, 58}, {120, 152, 72}, Smooth(0.3f, 0.7f, low));
    grass = Scale(grass, 0.88f + 0.24f * fine);
    SRgb sandC = Scale(Mix({186, 170, 112}, {214, 198, 144}, fine), 0.96f + 0.08f * low);
    // Soft patches of sandy, dry ground rather than hard-edged ones, so the repeat of the tile stays quiet.
    float s = Smooth(0.52f, 0.78f, sand) * 0.75f;
    return Mix(grass, sandC, s);
}

// Light parchment with soft blotches and a darker rim, for a w by h sheet.
SRgb Parchment(float x, float y, float w, float h)
{
    const STextures& t = *GTextures;
    float n = t.paper.At(x, y, 256), fib = t.grain.At(x * 4, y * 0.5f, 256);
    SRgb c = Mix({232, 216, 174}, {244, 232, 198}, Smooth(0.3f, 0.7f, n));
    c = Scale(c, 0.97f + 0.05f * fib);
    float edge = std::min(std::min(x, w - x), std::min(y, h - y));
    c = Mix(c, {196, 164, 112}, 0.55f * (1 - Smooth(0, 26, edge)));
    return c;
}

// Wooden boards; `vertical` boards have their grain running down the picture.
SRgb Wood(float x, float y, bool vertical, SRgb base, float boardWidth)
{
    const STextures& t = *GTextures;
    float along = vertical ? y : x, across = vertical ? x : y;
    int board = int(std::floor(across / boardWidth));
    float inBoard = across - board * boardWidth;
    float shade = 0.9f + 0.2f * GTextures->paper.At(float(board) * 37.0f, 11.0f, 256);
    float g = t.grain.At(across * 3.0f + board * 40, along * 0.25f, 256);
    float ring = 0.5f + 0.5f * std::sin(across * 1.3f + g * 18.0f);
    SRgb c = Scale(base, shade * (0.86f + 0.16f * ring));
    if (inBoard < 1.2f)
        c = Scale(c, 0.55f);  // gap between boards
    else if (inBoard < 2.4f)
        c = Scale(c, 1.12f);  // worn edge catching the light
    return c;
}

// ---------------------------------------------------------------------------------------------------------------
// Emblems

// A compass rose; `ink` at `alpha` over whatever lies below.
void DrawCompass(BITMAP* b, float cx, float cy, float r, SRgb ink, float alpha)
{
    auto ring = [&](float ro, float ri) {
        Paint(b, [&](BITMAP* m, int c) {
            Circle(m, cx, cy, ro, c);
            Circle(m, cx, cy, ri, 0);
        }, Ink(ink, alpha));
    };
    ring(r * 0.86f, r * 0.82f);
    ring(r * 0.74f, r * 0.72f);
    for (int i = 0; i < 8; ++i) {
        float ang = i * PI / 4, len = (i % 2 == 0) ? r : r * 0.62f, wid = r * 0.14f;
        float dx = std::sin(ang), dy = -std::cos(ang), px = -dy, py = dx;
        std::pair<float, float> tip{cx + dx * len, cy + dy * len};
        // Each point is split down its middle into a dark and a light half.
        Paint(b, [&](BITMAP* m, int c) { Poly(m, {{cx, cy}, tip, {cx + px * wid, cy + py * wid}}, c); },
              Ink(ink, alpha));
        Paint(b, [&](BITMAP* m, int c) { Poly(m, {{cx, cy}, tip, {cx - px * wid, cy - py * wid}}, c); },
              Ink(ink, alpha * 0.45f));
    }
    Paint(b, [&](BITMAP* m, int c) { Circle(m, cx, cy, r * 0.06f, c); }, Ink(ink, alpha));
}

// An anchor, upright, `h` pixels tall with its ring's centre at (cx, top).
void DrawAnchor(BITMAP* b, float cx, float top, float h, float w, SRgb ink, float alpha)
{
    Paint(b, [&](BITMAP* m, int c) {
        float s = h / 100;
        Circle(m, cx, top, 8 * s, c);
        Circle(m, cx, top, 4.5f * s, 0);
        Thick(m, cx, top + 7 * s, cx, top + 92 * s, w, c);
        Thick(m, cx - 24 * s, top + 20 * s, cx + 24 * s, top + 20 * s, w, c);
        std::vector<std::pair<float, float>> arc;
        for (int i = 0; i <= 16; ++i) {
            float a = PI * (0.12f + 0.76f * i / 16.0f);
            arc.push_back({cx - std::cos(a) * 36 * s, top + 62 * s + std::sin(a) * 30 * s});
        }
        Curve(m, arc, w, c);
        for (int side = -1; side <= 1; side += 2) {
            float ex = arc[side < 0 ? 0 : 16].first, ey = arc[side < 0 ? 0 : 16].second;
            Poly(m,
                 {{ex - side * 9 * s, ey + 4 * s}, {ex + side * 5 * s, ey - 12 * s},
                  {ex + side * 4 * s, ey + 6 * s}},
                 c);
        }
    }, Ink(ink, alpha));
}

// A ship's wheel.
void DrawWheel(BITMAP* b, float cx, float cy, float r, SRgb wood, SRgb dark)
{
    for (int i = 0; i < 8; ++i) {
        float a = i * PI / 4, dx = std::cos(a), dy = std::sin(a);
        Paint(b, [&](BITMAP* m, int c) {
            Thick(m, cx, cy, cx + dx * r * 1.22f, cy + dy * r * 1.22f, r * 0.11f, c);
            Circle(m, cx + dx * r * 1.2f, cy + dy * r * 1.2f, r * 0.12f, c);
        }, [&](float, float, SRgb) { return dark; });
        Paint(b, [&](BITMAP* m, int c) { Thick(m, cx, cy, cx + dx * r * 1.18f, cy + dy * r * 1.18f, r * 0.06f, c); },
              [&](float, float, SRgb) { return wood; });
    }
    Paint(b, [&](BITMAP* m, int c) {
        Circle(m, cx, cy, r, c);
        Circle(m, cx, cy, r * 0.78f, 0);
    }, [&](float, float, SRgb) { return dark; });
    Paint(b, [&](BITMAP* m, int c) {
        Circle(m, cx, cy, r * 0.95f, c);
        Circle(m, cx, cy, r * 0.83f, 0);
    }, [&](float x, float y, SRgb) { return Scale(wood, 0.9f + 0.25f * Clamp01((cy - y + cx - x) / (2 * r) + 0.5f)); });
    Paint(b, [&](BITMAP* m, int c) { Circle(m, cx, cy, r * 0.24f, c); }, [&](float, float, SRgb) { return dark; });
    Paint(b, [&](BITMAP* m, int c) { Circle(m, cx, cy, r * 0.17f, c); },
          [&](float, float, SRgb) { return Scale(wood, 1.1f); });
}

// ---------------------------------------------------------------------------------------------------------------
// The fishing ship, side on, in a 64 by 64 frame scaled by `k` and moved to (ox, oy).

void DrawShip(BITMAP* b, float ox, float oy, float k)
{
    auto X = [&](float v) { return ox + v * k; };
    auto Y = [&](float v) { return oy + v * k; };
    auto solid = [](SRgb c) { return FPaint([c](float, float, SRgb) { return c; }); };

    // Rigging behind everything else.
    Paint(b, [&](BITMAP* m, int c) {
        Thick(m, X(40), Y(7), X(61), Y(31), 0.7f * k, c);
        Thick(m, X(40), Y(7), X(7), Y(35), 0.7f * k, c);
    }, solid({70, 60, 50}));
    // Mast, cross-tree and derrick boom.
    Paint(b, [&](BITMAP* m, int c) {
        Thick(m, X(40), Y(5), X(40), Y(36), 2.4f * k, c);
        Thick(m, X(36), Y(12), X(44), Y(12), 1.4f * k, c);
        Thick(m, X(40), Y(27), X(55), Y(15), 1.6f * k, c);
    }, solid({112, 78, 44}));
    // Net hanging from the boom.
    Paint(b, [&](BITMAP* m, int c) { Poly(m, {{X(53), Y(16)}, {X(57), Y(16)}, {X(58), Y(28)}, {X(51), Y(29)}}, c); },
          [&](float x, float y, SRgb) {
              float u = (x - ox) / k, v = (y - oy) / k;
              bool mesh = std::fmod(u + v + 40, 2.6f) < 0.7f || std::fmod(u - v + 40, 2.6f) < 0.7f;
              return mesh ? SRgb{40, 70, 50} : SRgb{96, 142, 92};
          });
    // Pennant.
    Paint(b, [&](BITMAP* m, int c) { Poly(m, {{X(41), Y(4)}, {X(50), Y(6.5f)}, {X(41), Y(9)}}, c); },
          solid({206, 40, 36}));

    // Hull: cream upper strake, red below, darker towards the keel.
    auto deckY = [](float u) { return 37 - (u - 5) / 56 * 5; };
    Paint(b, [&](BITMAP* m, int c) {
        Poly(m, {{X(5), Y(37)}, {X(61), Y(32)}, {X(59), Y(38)}, {X(55), Y(45)}, {X(49), Y(51)}, {X(15), Y(51)},
                 {X(9), Y(47)}, {X(6), Y(42)}}, c);
    }, [&](float x, float y, SRgb) {
        float u = (x - ox) / k, v = (y - oy) / k, d = v - deckY(u);
        if (d < 1.0f)
            return SRgb{62, 44, 34};  // rail
        if (d < 6.0f)
            return Mix(SRgb{242, 236, 220}, SRgb{206, 198, 180}, (d - 1) / 5);
        if (d < 7.2f)
            return SRgb{40, 46, 60};  // rubbing strake
        return Mix(SRgb{190, 52, 40}, SRgb{112, 26, 22}, Clamp01((v - 44) / 8));
    });
    // Portholes.
    for (int i = 0; i < 3; ++i)
        Paint(b, [&](BITMAP* m, int c) { Circle(m, X(36 + i * 6.0f), Y(37.8f - i * 0.55f), 0.9f * k, c); },
              solid({50, 70, 96}));

    // Wheelhouse with its roof and funnel.
    Paint(b, [&](BITMAP* m, int c) { Rect(m, X(21), Y(15), X(25), Y(24), c); }, solid({60, 60, 66}));
    Paint(b, [&](BITMAP* m, int c) { Rect(m, X(21), Y(15), X(25), Y(17), c); }, solid({196, 48, 40}));
    Paint(b, [&](BITMAP* m, int c) { Rect(m, X(13), Y(23), X(31), Y(37), c); }, [&](float x, float, SRgb) {
        return Mix(SRgb{246, 242, 232}, SRgb{196, 192, 182}, Clamp01(((x - ox) / k - 13) / 18));
    });
    Paint(b, [&](BITMAP* m, int c) { Rect(m, X(11.5f), Y(21), X(32.5f), Y(24), c); }, solid({60, 86, 120}));
    for (int i = 0; i < 3; ++i)
        Paint(b, [&](BITMAP* m, int c) { Rect(m, X(15 + i * 5.5f), Y(26), X(18.5f + i * 5.5f), Y(30), c); },
              solid({58, 104, 150}));
    // Bow wave and wake, so the hull sits in the water.
    Paint(b, [&](BITMAP* m, int c) {
        Ellipse(m, X(51), Y(51), 7 * k, 2.2f * k, c);
        Ellipse(m, X(12), Y(51), 6 * k, 1.8f * k, c);
        Ellipse(m, X(31), Y(52), 16 * k, 1.3f * k, c);
    }, [&](float, float y, SRgb) { return Mix(SRgb{250, 252, 252}, SRgb{190, 220, 230}, Clamp01((y - oy) / k - 51)); });
}

// ---------------------------------------------------------------------------------------------------------------
// Images

BITMAP* MakeWaterTile(bool deep)
{
    BITMAP* b = create_bitmap_ex(32, 64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            _putpixel32(b, x, y, ToCol(Water(x + 0.5f, y + 0.5f, deep)));
    return b;
}

BITMAP* MakeLandTile()
{
    BITMAP* b = create_bitmap_ex(32, 64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            _putpixel32(b, x, y, ToCol(Land(x + 0.5f, y + 0.5f)));
    // Tufts of darker grass and a few pebbles; positions wrap so the tile still repeats cleanly.
    for (int i = 0; i < 70; ++i) {
        int x = rand() % 64, y = rand() % 64;
        SRgb under = FromCol(_getpixel32(b, x, y));
        bool sandy = under.r > 170;
        if (sandy) {
            _putpixel32(b, x, y, ToCol(Scale(under, 0.78f)));
        } else {
            _putpixel32(b, x, y, ToCol(Scale(under, 0.72f)));
            _putpixel32(b, x, (y + 1) % 64, ToCol(Scale(under, 0.85f)));
        }
        if (!sandy && i % 3 == 0)
            _putpixel32(b, (x + 1) % 64, (y + 63) % 64, ToCol(Scale(under, 1.18f)));
    }
    return b;
}

// A little walled harbour: a stone quay round a basin with wooden jetties and houses at the corners. Its rim is
// plain coast, so it sits between land tiles, and every side of it reads as a quay when it faces the sea.
BITMAP* MakePortTile()
{
    BITMAP* b = NewCanvas(64, 64, 0);
    FillAll(b, [](float x, float y) { return Land(x, y); });
    auto solid = [](SRgb c) { return FPaint([c](float, float, SRgb) { return c; }); };

    // Quay: paving stones.
    Paint(b, [&](BITMAP* m, int c) { Rect(m, 5, 5, 59, 59, c); }, [&](float x, float y, SRgb) {
        float row = std::floor(y / 4);
        float bx = std::fmod(x + (int(row) % 2) * 2.5f, 5.0f), by = std::fmod(y, 4.0f);
        SRgb c = Scale(SRgb{168, 160, 146}, 0.9f + 0.2f * GTextures->landFine.At(x * 2, y * 2, 64));
        if (bx < 0.6f || by < 0.6f)
            c = Scale(c, 0.72f);
        return c;
    });
    Paint(b, [&](BITMAP* m, int c) {
        Rect(m, 5, 5, 59, 6, c);
        Rect(m, 5, 58, 59, 59, c);
        Rect(m, 5, 5, 6, 59, c);
        Rect(m, 58, 5, 59, 59, c);
    }, solid({110, 102, 90}));
    // Basin with its wall's shadow.
    Paint(b, [&](BITMAP* m, int c) { Rect(m, 15, 15, 49, 49, c); },
          [](float x, float y, SRgb) { return Water(x, y, false); });
    Paint(b, [&](BITMAP* m, int c) {
        Rect(m, 15, 15, 49, 17, c);
        Rect(m, 15, 15, 17, 49, c);
    }, Ink({10, 40, 50}, 0.35f));
    Paint(b, [&](BITMAP* m, int c) {
        Rect(m, 14, 14, 50, 15, c);
        Rect(m, 14, 49, 50, 50, c);
        Rect(m, 14, 14, 15, 50, c);
        Rect(m, 49, 14, 50, 50, c);
    }, solid({96, 88, 78}));
    // Wooden jetties.
    auto planks = [&](float x1, float y1, float x2, float y2, bool across) {
        Paint(b, [&](BITMAP* m, int c) { Rect(m, x1, y1, x2, y2, c); }, [&](float x, float y, SRgb) {
            float t = across ? std::fmod(x, 2.0f) : std::fmod(y, 2.0f);
            SRgb c = Scale(SRgb{150, 106, 62}, 0.9f + 0.2f * GTextures->grain.At(x * 8, y * 8, 256));
            return t < 0.45f ? Scale(c, 0.65f) : c;
        });
        Paint(b, [&](BITMAP* m, int c) {
            Rect(m, x1, y2, x2, y2 + 1, c);
            Rect(m, x2, y1, x2 + 1, y2 + 1, c);
        }, Ink({0, 20, 30}, 0.3f));
    };
    planks(29, 15, 35, 36, false);
    planks(35, 30, 49, 34, true);
    // Moored rowing boat.
    Paint(b, [&](BITMAP* m, int c) { Ellipse(m, 22, 38, 3, 7, c); }, solid({120, 70, 40}));
    Paint(b, [&](BITMAP* m, int c) { Ellipse(m, 22, 38, 2, 5.5f, c); }, solid({178, 130, 80}));
    Paint(b, [&](BITMAP* m, int c) { Rect(m, 20, 37, 24, 38.2f, c); }, solid({120, 70, 40}));

    // Houses at the corners: pitched roofs seen from above, the lit slope lighter.
    auto house = [&](float x, float y, float w, float h, SRgb roof, bool ridgeAcross) {
        Paint(b, [&](BITMAP* m, int c) { Rect(m, x + 1.5f, y + 1.5f, x + w + 1.5f, y + h + 1.5f, c); },
              Ink({0, 0, 0}, 0.4f));
        Paint(b, [&](BITMAP* m, int c) { Rect(m, x - 0.75f, y - 0.75f, x + w + 0.75f, y + h + 0.75f, c); },
              Ink(Scale(roof, 0.35f), 1));
        Paint(b, [&](BITMAP* m, int c) { Rect(m, x, y, x + w, y + h, c); }, [=](float px, float py, SRgb) {
            float across = ridgeAcross ? (py - y) / h : (px - x) / w;
            SRgb c = across < 0.5f ? Scale(roof, 1.2f - 0.3f * across) : Scale(roof, 0.85f - 0.2f * (across - 0.5f));
            float tile = ridgeAcross ? std::fmod(px - x, 2.0f) : std::fmod(py - y, 2.0f);
            return tile < 0.5f ? Scale(c, 0.86f) : c;
        });
        Paint(b, [&](BITMAP* m, int c) {
            if (ridgeAcross)
                Rect(m, x, y + h / 2 - 0.5f, x + w, y + h / 2 + 0.5f, c);
            else
                Rect(m, x + w / 2 - 0.5f, y, x + w / 2 + 0.5f, y + h, c);
        }, Ink(Scale(roof, 0.4f), 0.8f));
        // Chimney.
        float cx = x + w * 0.72f, cy = y + h * 0.18f;
        Paint(b, [&](BITMAP* m, int c) { Rect(m, cx, cy, cx + 2.2f, cy + 2.6f, c); }, Ink({70, 64, 60}, 1));
        Paint(b, [&](BITMAP* m, int c) { Rect(m, cx + 0.5f, cy + 0.5f, cx + 1.7f, cy + 1.3f, c); },
              Ink({20, 18, 18}, 1));
    };
    house(3, 3, 12, 9, {186, 74, 50}, true);
    house(50, 3, 10, 12, {84, 104, 138}, false);
    house(3, 51, 12, 9, {84, 104, 138}, true);
    house(49, 51, 11, 9, {186, 74, 50}, true);
    // Crates and barrels on the quay.
    Paint(b, [&](BITMAP* m, int c) {
        Rect(m, 40, 8, 44, 12, c);
        Rect(m, 45, 9, 48, 12, c);
    }, solid({170, 120, 64}));
    Paint(b, [&](BITMAP* m, int c) {
        Circle(m, 9, 22, 1.8f, c);
        Circle(m, 9, 27, 1.8f, c);
        Circle(m, 55, 40, 1.8f, c);
    }, solid({120, 80, 48}));
    // Lamp post with a little flag at the harbour mouth.
    Paint(b, [&](BITMAP* m, int c) { Thick(m, 54, 21, 54, 30, 1.0f, c); }, solid({60, 50, 44}));
    Paint(b, [&](BITMAP* m, int c) { Poly(m, {{54.5f, 21}, {60, 22.5f}, {54.5f, 24}}, c); }, solid({214, 56, 44}));

    BITMAP* out = Shrink(b, false);
    destroy_bitmap(b);
    return out;
}

BITMAP* MakeTileset()
{
    BITMAP* sheet = create_bitmap_ex(32, 256, 64);
    for (int i = 0; i < 4; ++i) {
        BITMAP* cell = i == 0 ? MakeLandTile() : (i == 3 ? MakePortTile() : MakeWaterTile(i == 2));
        blit(cell, sheet, 0, 0, i * 64, 0, 64, 64);
        destroy_bitmap(cell);
    }
    return sheet;
}

BITMAP* MakeShip()
{
    BITMAP* b = NewCanvas(64, 64, MASK);
    DrawShip(b, 0, 2, 1);
    BITMAP* out = Shrink(b, true);
    destroy_bitmap(b);
    Outline(out, {28, 22, 20});
    return out;
}

BITMAP* MakeCursor()
{
    static const char* const rows[16] = {
        "X...............", "XX..............", "XoX.............", "XooX............",
        "XoooX...........", "XooooX..........", "XoooooX.........", "XooooooX........",
        "XoooooooX.......", "XooooooooX......", "XoooooXXXXX.....", "XooXooX.........",
        "XoX.XooX........", "XX..XooX........", "X....XooX.......", ".....XXXX.......",
    };
    BITMAP* b = create_bitmap_ex(32, 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            char ch = rows[y][x];
            int c = MASK;
            if (ch == 'X')
                c = makecol32(16, 12, 8);
            else if (ch == 'o')
                c = ToCol(Mix(SRgb{255, 252, 240}, SRgb{214, 200, 170}, float(x + y) / 18));
            _putpixel32(b, x, y, c);
        }
    return b;
}

// --- fish icons ---------------------------------------------------------------------------------------------

struct SFishLook
{
    SRgb back, belly, fin;
    float spots;   // 0: none
    float stripes; // 0: none
};

// A fish facing left; body centred on (cx, cy), `len` from snout to tail root, `h` deep.
void DrawFish(BITMAP* b, float cx, float cy, float len, float h, const SFishLook& look, float tailFrac = 0.32f)
{
    float x0 = cx - len / 2, x1 = cx + len / 2;
    auto half = [&](float t) { return h / 2 * std::pow(std::max(0.0f, std::sin(PI * std::pow(t, 0.75f))), 0.8f); };
    std::vector<std::pair<float, float>> body;
    for (int i = 0; i <= 24; ++i) {
        float t = i / 24.0f;
        body.push_back({x0 + t * len, cy - std::max(half(t), h * 0.07f)});
    }
    for (int i = 24; i >= 0; --i) {
        float t = i / 24.0f;
        body.push_back({x0 + t * len, cy + std::max(half(t), h * 0.07f)});
    }
    auto finPaint = FPaint(
        [&](float, float y, SRgb) { return Mix(look.fin, Scale(look.fin, 0.7f), Clamp01((y - cy) / h + 0.5f)); });
    // Tail fin.
    float tl = len * tailFrac;
    Paint(b, [&](BITMAP* m, int c) {
        Poly(m, {{x1 - 1, cy}, {x1 + tl, cy - h * 0.55f}, {x1 + tl * 0.7f, cy}, {x1 + tl, cy + h * 0.55f}}, c);
    }, finPaint);
    // Dorsal and belly fins.
    Paint(b, [&](BITMAP* m, int c) {
        auto at = [&](float u, float v) { return std::make_pair(cx + len * u, cy + h * v); };
        Poly(m, {at(-0.12f, -0.4f), at(0.05f, -0.78f), at(0.22f, -0.3f)}, c);
        Poly(m, {at(0.05f, 0.4f), at(0.2f, 0.62f), at(0.26f, 0.3f)}, c);
    }, finPaint);
    // Body: dark back, light belly, a sheen along the flank.
    Paint(b, [&](BITMAP* m, int c) { Poly(m, body, c); }, [&](float x, float y, SRgb) {
        float v = (y - cy) / (h / 2);
        SRgb c = Mix(look.back, look.belly, Smooth(-0.6f, 0.5f, v));
        c = Mix(c, {255, 255, 255}, 0.35f * std::exp(-(v + 0.15f) * (v + 0.15f) * 18));
        if (look.spots > 0) {
            float s = GTextures->landFine.At(x * 3, y * 3, 64);
            if (s > 0.62f && v < 0.2f)
                c = Scale(c, 0.7f);
        }
        if (look.stripes > 0 && v < 0.1f && std::fmod(x - x0 + 40, look.stripes) < look.stripes * 0.3f)
            c = Scale(c, 0.75f);
        return c;
    });
    // Gill line, eye and mouth.
    Paint(b, [&](BITMAP* m, int c) {
        std::vector<std::pair<float, float>> gill;
        for (int i = 0; i <= 8; ++i) {
            float a = -0.9f + 1.8f * i / 8;
            gill.push_back({x0 + len * 0.22f - std::cos(a) * h * 0.12f, cy + std::sin(a) * h * 0.33f});
        }
        Curve(m, gill, std::max(0.5f, h * 0.045f), c);
    }, Ink({20, 20, 30}, 0.45f));
    float er = std::max(1.2f, h * 0.11f);
    Paint(b, [&](BITMAP* m, int c) { Circle(m, x0 + len * 0.12f, cy - h * 0.1f, er, c); }, Ink({250, 250, 240}, 1));
    Paint(b, [&](BITMAP* m, int c) { Circle(m, x0 + len * 0.115f, cy - h * 0.1f, er * 0.6f, c); },
          Ink({10, 10, 16}, 1));
}

// Icon background: a light square of water with a thin frame.
BITMAP* FishIconCanvas()
{
    BITMAP* b = NewCanvas(40, 40, 0);
    FillAll(b, [](float x, float y) {
        SRgb c = Mix({214, 232, 232}, {150, 196, 208}, Clamp01(y / 40));
        float w = std::sin((x * 0.5f + y * 1.1f) * 0.55f);
        return Mix(c, {238, 248, 248}, 0.25f * std::pow(std::max(0.0f, w), 8.0f));
    });
    Paint(b, [](BITMAP* m, int c) {
        Rect(m, 0, 0, 40, 40, c);
        Rect(m, 1.5f, 1.5f, 38.5f, 38.5f, 0);
    }, [](float, float, SRgb) { return SRgb{96, 70, 40}; });
    return b;
}

BITMAP* FinishIcon(BITMAP* big)
{
    BITMAP* out = Shrink(big, false);
    destroy_bitmap(big);
    return out;
}

BITMAP* MakeSmallFish()
{
    BITMAP* b = FishIconCanvas();
    SFishLook sardine{{58, 98, 128}, {226, 234, 238}, {150, 170, 184}, 0, 0};
    DrawFish(b, 14, 13, 15, 6, sardine);
    DrawFish(b, 25, 21, 15, 6, sardine);
    DrawFish(b, 13, 29, 15, 6, sardine);
    return FinishIcon(b);
}

BITMAP* MakeLargeFish()
{
    BITMAP* b = FishIconCanvas();
    SFishLook cod{{96, 112, 62}, {232, 226, 196}, {122, 120, 76}, 1, 0};
    DrawFish(b, 17, 21, 24, 12.5f, cod, 0.3f);
    return FinishIcon(b);
}

BITMAP* MakeHugeFish()
{
    BITMAP* b = FishIconCanvas();
    SRgb back = {30, 52, 110}, belly = {208, 220, 236};
    // A swordfish: its sail and bill stretch across the whole icon.
    Paint(b, [](BITMAP* m, int c) { Poly(m, {{10, 18}, {15, 5}, {21, 4}, {26, 17}}, c); },
          [&](float, float y, SRgb) { return Mix(Scale(back, 0.8f), {70, 96, 160}, Clamp01((y - 4) / 14)); });
    Paint(b, [](BITMAP* m, int c) { Thick(m, 1.5f, 22.5f, 9, 22, 1.3f, c); }, Ink(Scale(back, 0.9f), 1));
    DrawFish(b, 21, 23, 26, 12, {back, belly, {44, 70, 130}, 0, 0}, 0.42f);
    return FinishIcon(b);
}

BITMAP* MakeOtherFish()
{
    BITMAP* b = FishIconCanvas();
    SRgb shell = {206, 70, 40}, dark = {120, 30, 20};
    auto shellPaint = FPaint([=](float x, float y, SRgb) {
        return Mix(Mix(shell, {240, 130, 80}, Clamp01((26 - y) / 12)), dark, Clamp01((std::fabs(x - 20) - 6) / 10));
    });
    // A crab: legs, claws, body and eyes on stalks.
    Paint(b, [](BITMAP* m, int c) {
        for (int side = -1; side <= 1; side += 2)
            for (int i = 0; i < 3; ++i) {
                float y = 25 + i * 3.2f;
                Curve(m, {{20 + side * 7.0f, y}, {20 + side * 13.0f, y - 2}, {20 + side * 17.0f, y + 4}}, 1.6f, c);
            }
    }, Ink(dark, 1));
    Paint(b, [](BITMAP* m, int c) {
        for (int side = -1; side <= 1; side += 2) {
            Thick(m, 20 + side * 7.0f, 21, 20 + side * 12.0f, 14, 2.4f, c);
            Ellipse(m, 20 + side * 13.0f, 11, 4.5f, 3.6f, c);
        }
    }, shellPaint);
    // Claw openings.
    Paint(b, [](BITMAP* m, int c) {
        for (int side = -1; side <= 1; side += 2)
            Poly(m, {{20 + side * 12.0f, 11}, {20 + side * 15.0f, 6}, {20 + side * 10.0f, 6.5f}}, c);
    }, [](float, float y, SRgb) { return Mix({214, 232, 232}, {150, 196, 208}, Clamp01(y / 40)); });
    Paint(b, [](BITMAP* m, int c) { Ellipse(m, 20, 25, 9.5f, 7, c); }, shellPaint);
    Paint(b, [](BITMAP* m, int c) {
        Thick(m, 17, 19, 16, 15.5f, 1, c);
        Thick(m, 23, 19, 24, 15.5f, 1, c);
    }, Ink(dark, 1));
    Paint(b, [](BITMAP* m, int c) {
        Circle(m, 16, 15, 1.5f, c);
        Circle(m, 24, 15, 1.5f, c);
    }, Ink({16, 12, 10}, 1));
    Paint(b, [](BITMAP* m, int c) { Ellipse(m, 18, 22.5f, 3.5f, 1.6f, c); }, Ink({255, 220, 190}, 0.45f));
    return FinishIcon(b);
}

// --- shop icons ---------------------------------------------------------------------------------------------

// The shop's offers share a light sky over shallow water, a gold coin in the top left corner and a frame.
BITMAP* ShopIconCanvas()
{
    BITMAP* b = NewCanvas(80, 80, 0);
    FillAll(b, [](float x, float y) {
        if (y < 56)
            return Mix(SRgb{246, 236, 206}, SRgb{214, 228, 226}, Clamp01(y / 56));
        return Water(x, y, false);
    });
    return b;
}

void DrawShopCoin(BITMAP* b)
{
    Paint(b, [](BITMAP* m, int c) { Circle(m, 12, 13, 8, c); }, Ink({130, 90, 20}, 1));
    Paint(b, [](BITMAP* m, int c) { Circle(m, 12, 13, 6.8f, c); },
          [](float x, float y, SRgb) {
              return Mix(SRgb{255, 228, 110}, SRgb{214, 160, 40}, Clamp01((x + y - 14) / 16));
          });
    Paint(b, [](BITMAP* m, int c) {
        Rect(m, 11, 8.5f, 13, 17.5f, c);
        Rect(m, 8.5f, 12, 15.5f, 14, c);
    }, Ink({150, 100, 20}, 1));
}

BITMAP* FinishShopIcon(BITMAP* b)
{
    Paint(b, [](BITMAP* m, int c) {
        Rect(m, 0, 0, 80, 80, c);
        Rect(m, 2, 2, 78, 78, 0);
    }, [](float, float, SRgb) { return SRgb{96, 70, 40}; });
    return FinishIcon(b);
}

// The bigger-ship offer: a larger ship with an arrow pointing up.
BITMAP* MakeBuyIcon()
{
    BITMAP* b = ShopIconCanvas();
    DrawShip(b, 0, 5, 1.05f);
    // Arrow and coin in the corner.
    Paint(b, [](BITMAP* m, int c) {
        Poly(m, {{60, 20}, {68, 8}, {76, 20}, {71.5f, 20}, {71.5f, 30}, {64.5f, 30}, {64.5f, 20}}, c);
    }, Ink({40, 110, 40}, 1));
    Paint(b, [](BITMAP* m, int c) {
        Poly(m, {{62.5f, 19}, {68, 10.5f}, {73.5f, 19}, {70, 19}, {70, 28.5f}, {66, 28.5f}, {66, 19}}, c);
    }, [](float, float y, SRgb) { return Mix(SRgb{120, 210, 100}, SRgb{60, 150, 60}, Clamp01((y - 10) / 18)); });
    DrawShopCoin(b);
    return FinishShopIcon(b);
}

// The harpoon offer: a barbed harpoon aslant across the sky, its line trailing into the sea where the whale's
// tail shows. Nothing of the ship is in it, so the two offers cannot be taken for each other.
BITMAP* MakeHarpoonIcon()
{
    BITMAP* b = ShopIconCanvas();
    // The whale's tail, far off on the right.
    Paint(b, [](BITMAP* m, int c) {
        Poly(m, {{60, 64}, {62, 54}, {55, 46}, {61.5f, 47.5f}, {65.5f, 51.5f}, {69.5f, 47.5f}, {76, 46},
                 {69, 54}, {71, 64}}, c);
    }, [](float, float y, SRgb) { return Mix(SRgb{70, 82, 102}, SRgb{36, 42, 58}, Clamp01((y - 46) / 18)); });
    Paint(b, [](BITMAP* m, int c) { Ellipse(m, 65.5f, 64, 9, 1.6f, c); }, Ink({244, 250, 250}, 0.85f));

    // The harpoon lies along a line rising to the right; (u, v) run along it and across it from the head's base.
    const float bx = 60, by = 20, r = std::sqrt(0.5f);
    auto at = [&](float u, float v) { return std::make_pair(bx + (u + v) * r, by + (-u + v) * r); };
    auto across = [&](float x, float y) { return ((x - bx) + (y - by)) * r; };
    // The line, tied on near the shaft's end and hanging in a slack curve into the water.
    Paint(b, [&](BITMAP* m, int c) {
        std::vector<std::pair<float, float>> rope;
        const auto tie = at(-46, 0);
        for (int i = 0; i <= 20; ++i) {
            float t = i / 20.0f;
            rope.push_back({tie.first - 14 * t, tie.second + 2 + 26 * t * t - 5 * std::sin(PI * t)});
        }
        Curve(m, rope, 1.6f, c);
    }, [](float x, float, SRgb) { return Mix(SRgb{206, 176, 118}, SRgb{150, 116, 70}, std::fmod(x * 0.9f, 1.0f)); });
    // The wooden shaft, lit along its upper side.
    Paint(b, [&](BITMAP* m, int c) {
        const auto end = at(-52, 0), start = at(-6, 0);
        Thick(m, end.first, end.second, start.first, start.second, 4.0f, c);
    }, [&](float x, float y, SRgb) {
        return Mix(SRgb{214, 160, 96}, SRgb{112, 70, 36}, Clamp01(across(x, y) / 4.0f + 0.5f));
    });
    // Rope lashings where the line is tied and behind the iron.
    for (float u : {-46.0f, -43.5f, -10.0f})
        Paint(b, [&](BITMAP* m, int c) {
            const auto p = at(u, -2.5f), q = at(u, 2.5f);
            Thick(m, p.first, p.second, q.first, q.second, 1.1f, c);
        }, Ink({90, 64, 36}, 1));
    // The iron: a socket round the shaft's tip and a barbed head.
    auto iron = FPaint([&](float x, float y, SRgb) {
        return Mix(SRgb{214, 222, 230}, SRgb{70, 78, 92}, Clamp01(across(x, y) / 8 + 0.5f));
    });
    Paint(b, [&](BITMAP* m, int c) { Poly(m, {at(-8, 2.6f), at(0, 2.1f), at(0, -2.1f), at(-8, -2.6f)}, c); }, iron);
    Paint(b, [&](BITMAP* m, int c) {
        Poly(m, {at(17, 0), at(-5, 7.5f), at(0.5f, 1.9f), at(0.5f, -1.9f), at(-5, -7.5f)}, c);
    }, iron);
    Paint(b, [&](BITMAP* m, int c) {
        Poly(m, {at(17, 0), at(-5, 7.5f), at(0.5f, 1.9f), at(0.5f, -1.9f), at(-5, -7.5f)}, c);
        Poly(m, {at(15.3f, 0), at(-3.4f, 6.1f), at(1.2f, 1.1f), at(1.2f, -1.1f), at(-3.4f, -6.1f)}, 0);
    }, Ink({30, 34, 44}, 1));
    DrawShopCoin(b);
    return FinishShopIcon(b);
}

// --- panels and dialogs -------------------------------------------------------------------------------------

// A parchment card with a thin dark border and a soft drop shadow.
void DrawCard(BITMAP* b, float x1, float y1, float x2, float y2)
{
    Paint(b, [&](BITMAP* m, int c) { Rect(m, x1 + 2, y1 + 3, x2 + 2, y2 + 3, c); }, Ink({0, 0, 0}, 0.35f));
    Paint(b, [&](BITMAP* m, int c) { Rect(m, x1 - 1.5f, y1 - 1.5f, x2 + 1.5f, y2 + 1.5f, c); },
          [](float, float, SRgb) { return SRgb{70, 46, 24}; });
    Paint(b, [&](BITMAP* m, int c) { Rect(m, x1, y1, x2, y2, c); },
          [&](float x, float y, SRgb) { return Parchment(x - x1 + 40, y - y1 + 40, x2 - x1 + 80, y2 - y1 + 80); });
}

// Round brass nail heads.
void DrawRivet(BITMAP* b, float x, float y)
{
    Paint(b, [&](BITMAP* m, int c) { Circle(m, x + 0.6f, y + 0.8f, 2.2f, c); }, Ink({0, 0, 0}, 0.4f));
    Paint(b, [&](BITMAP* m, int c) { Circle(m, x, y, 2.2f, c); }, [&](float px, float py, SRgb) {
        return Mix(SRgb{250, 220, 140}, SRgb{140, 100, 40}, Clamp01((px - x + py - y) / 4 + 0.5f));
    });
}

// The right-hand panel. The game prints the tile's terrain at x 33 and y 30..162 and a ship's figures at x 83
// and y 270..380, and puts its action buttons at x 33..163, y 450..475 and 554..590.
BITMAP* MakePanel()
{
    BITMAP* b = NewCanvas(173, 600, 0);
    FillAll(b, [&](float x, float y) { return Wood(x, y, true, {118, 80, 48}, 36); });
    // The beam along the map edge.
    Paint(b, [](BITMAP* m, int c) { Rect(m, 0, 0, 9, 600, c); }, [](float x, float y, SRgb) {
        SRgb c = Wood(x, y, true, {84, 56, 34}, 100);
        return x < 1.5f ? Scale(c, 0.5f) : (x > 7.5f ? Scale(c, 0.6f) : (x < 3 ? Scale(c, 1.25f) : c));
    });
    // Cards for the tile information and the ship's figures.
    // The cards run on under the screen's edge: long lines of text may reach it.
    DrawCard(b, 20, 20, 176, 170);
    DrawCard(b, 20, 262, 176, 390);
    DrawWheel(b, 50, 318, 17, {170, 118, 66}, {78, 50, 28});
    // Compass between the cards.
    Paint(b, [](BITMAP* m, int c) { Circle(m, 94, 216, 31, c); }, Ink({0, 0, 0}, 0.35f));
    Paint(b, [](BITMAP* m, int c) { Circle(m, 93, 215, 30, c); }, [](float x, float y, SRgb) {
        return Mix(SRgb{250, 220, 140}, SRgb{130, 90, 36}, Clamp01((x - 93 + y - 215) / 60 + 0.5f));
    });
    Paint(b, [](BITMAP* m, int c) { Circle(m, 93, 215, 26, c); },
          [](float x, float y, SRgb) { return Parchment(x - 40, y - 160, 110, 110); });
    DrawCompass(b, 93, 215, 24, {70, 40, 20}, 0.85f);
    // Shallow grooves framing the places of the action buttons.
    for (float top : {444.0f, 548.0f}) {
        float bottom = top == 444.0f ? 481.0f : 596.0f;
        Paint(b, [&](BITMAP* m, int c) {
            Rect(m, 27, top, 169, bottom, c);
            Rect(m, 28.5f, top + 1.5f, 167.5f, bottom - 1.5f, 0);
        }, Ink({20, 10, 4}, 0.5f));
        Paint(b, [&](BITMAP* m, int c) {
            Rect(m, 28.5f, top + 1.5f, 169, top + 2.5f, c);
            Rect(m, 28.5f, top + 1.5f, 29.5f, bottom, c);
        }, Ink({255, 220, 160}, 0.2f));
    }
    // A rope along the top of the lower part.
    Paint(b, [](BITMAP* m, int c) { Rect(m, 12, 412, 171, 418, c); }, [](float x, float y, SRgb) {
        float twist = std::fmod(x * 0.9f + (y - 412) * 0.9f, 3.4f) / 3.4f;
        SRgb c = Mix(SRgb{214, 182, 120}, SRgb{140, 104, 58}, twist);
        return Scale(c, 1.0f - 0.25f * std::fabs(y - 415) / 3);
    });
    for (float y : {8.0f, 592.0f})
        for (float x : {16.0f, 164.0f})
            DrawRivet(b, x, y);
    BITMAP* out = Shrink(b, false);
    destroy_bitmap(b);
    return out;
}

// A parchment sheet in a wooden frame with rounded (masked) corners.
BITMAP* DialogCanvas(int w, int h)
{
    const float r = 14, frame = 9;
    BITMAP* b = NewCanvas(w, h, MASK);
    auto rounded = [&](BITMAP* m, int c, float inset, float rad) {
        Rect(m, inset + rad, inset, w - inset - rad, h - inset, c);
        Rect(m, inset, inset + rad, w - inset, h - inset - rad, c);
        for (float cx : {inset + rad, w - inset - rad})
            for (float cy : {inset + rad, h - inset - rad})
                Circle(m, cx, cy, rad, c);
    };
    Paint(b, [&](BITMAP* m, int c) { rounded(m, c, 0, r); }, [&](float x, float y, SRgb) {
        bool side = std::min(x, w - x) < std::min(y, h - y);
        SRgb c = Wood(x, y, side, {124, 84, 50}, 400);
        float d = std::min(std::min(x, w - x), std::min(y, h - y));
        return Scale(c, 0.78f + 0.3f * Smooth(0, frame, d) * (1 - Smooth(frame * 0.5f, frame, d)));
    });
    Paint(b, [&](BITMAP* m, int c) { rounded(m, c, frame - 2, r - frame + 4); }, [](float, float, SRgb) {
        return SRgb{64, 40, 20};
    });
    Paint(b, [&](BITMAP* m, int c) { rounded(m, c, frame, r - frame + 2); },
          [&](float x, float y, SRgb) { return Parchment(x, y, float(w), float(h)); });
    return b;
}

// Dialog background: text starts at (40, 60) and runs up to about 320 pixels wide; the OK button sits at
// (150, 210) to (250, 240) and the menus' fields and buttons at x 125..275, y 65..185.
BITMAP* MakeDialog()
{
    const int w = 400, h = 300;
    BITMAP* b = DialogCanvas(w, h);
    DrawCompass(b, 330, 228, 46, {110, 74, 40}, 0.14f);
    BITMAP* out = Shrink(b, true);
    destroy_bitmap(b);
    return out;
}

// Port screen background, drawn with its corner at (113, 65): the fish icons and their counts at y 85..145, the
// "Amount" label at x 260, the shop's offers at x 60..230, y 155..255, the OK button at y 405..435.
BITMAP* MakePortBackground()
{
    const int w = 400, h = 450;
    BITMAP* b = DialogCanvas(w, h);
    DrawAnchor(b, 200, 22, 50, 4.2f, {110, 74, 40}, 0.55f);
    DrawCompass(b, 200, 332, 58, {110, 74, 40}, 0.12f);
    BITMAP* out = Shrink(b, true);
    destroy_bitmap(b);
    return out;
}

// ---------------------------------------------------------------------------------------------------------------
// The desktop icon: the ship on a round patch of sea under a warm sky, with the whale's tail rising behind it,
// inside a wooden rim. Everything outside the rim is transparent. Drawn in a 128 by 128 frame scaled to `n`.

BITMAP* MakeIcon(int n)
{
    const float k = n / 128.0f;
    BITMAP* b = NewCanvas(n, n, MASK);
    Paint(b, [&](BITMAP* m, int c) { Circle(m, 64 * k, 64 * k, 62 * k, c); }, [&](float x, float y, SRgb) {
        float u = x / k, v = y / k;
        if (v < 76)
            return Mix(SRgb{250, 226, 170}, SRgb{168, 214, 228}, Clamp01(v / 76));
        // Deeper water towards the bottom; the texture repeats every 64 pixels of the 128 frame.
        return Mix(Water(u, v, false), Water(u, v, true), Smooth(84, 120, v));
    });
    // The whale's tail, dark against the sky, half behind the ship.
    Paint(b, [&](BITMAP* m, int c) {
        Poly(m, {{94 * k, 78 * k}, {97 * k, 60 * k}, {88 * k, 47 * k}, {96 * k, 50 * k}, {101 * k, 56 * k},
                 {106 * k, 50 * k}, {115 * k, 46 * k}, {106 * k, 60 * k}, {107 * k, 78 * k}}, c);
    }, [&](float, float y, SRgb) { return Mix(SRgb{64, 74, 92}, SRgb{36, 42, 58}, Clamp01((y / k - 46) / 32)); });
    DrawShip(b, 14 * k, 26 * k, 1.45f * k);
    Paint(b, [&](BITMAP* m, int c) {
        Circle(m, 64 * k, 64 * k, 63.5f * k, c);
        Circle(m, 64 * k, 64 * k, 58.5f * k, 0);
    }, [&](float x, float y, SRgb) { return Wood(x / k, y / k, false, {122, 84, 46}, 9); });
    return b;
}

// ---------------------------------------------------------------------------------------------------------------
// Sounds
//
// Every sound is mixed here from sines, envelopes and filtered noise and written as a 16-bit mono PCM WAV file at
// 22050 samples a second. Each is scaled so that its loudest sample is a set share of full scale, never more than
// half, so that two sounds at once still fit the output's range; none lasts longer than two seconds. The noise
// comes from a generator of its own, seeded per sound, so the sounds neither draw from the images' random
// sequence nor depend on each other's order.

const int RATE = 22050;
const float TOP = 0.45f * RATE;  // partials above this would fold back as false tones

using FEnvelope = std::function<float(float t)>;

// A sound being mixed: samples around -1 to 1 before the final scaling.
class CWave
{
public:
    explicit CWave(float seconds) : s_(size_t(std::lround(seconds * RATE)), 0.0f) {}

    // Adds fn(t) for `length` seconds from `start` on (cut at the wave's end), t counting from `start`. Calls come
    // in order of time, so fn may carry a phase or a filter from one sample to the next.
    void Add(float start, float length, const std::function<float(float t)>& fn)
    {
        const size_t first = size_t(std::lround(start * RATE));
        const size_t n = size_t(std::lround(length * RATE));
        for (size_t i = 0; i < n && first + i < s_.size(); ++i)
            s_[first + i] += fn(float(i) / RATE);
    }

    // Fades the last `seconds` out smoothly.
    void FadeOut(float seconds)
    {
        const size_t n = std::min(s_.size(), size_t(std::lround(seconds * RATE)));
        for (size_t i = 0; i < n; ++i)
            s_[s_.size() - 1 - i] *= Smooth(0, 1, float(i) / float(n));
    }

    std::vector<float>& Samples() { return s_; }

private:
    std::vector<float> s_;
};

// Noise with a fixed sequence per seed (xorshift), from -1 to 1.
class CNoise
{
public:
    explicit CNoise(uint32_t seed) : s_(seed ? seed : 1) {}

    float Next()
    {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return float(s_) / 2147483648.0f - 1;
    }

private:
    uint32_t s_;
};

// A note's frequency, counted in semitones from the A above middle C.
float Note(int semitones)
{
    return 440.0f * std::pow(2.0f, semitones / 12.0f);
}

// Struck: up within `attack` seconds, then dying away by a factor e every `decay` seconds.
FEnvelope Struck(float attack, float decay)
{
    return [=](float t) { return t < attack ? t / attack : std::exp(-(t - attack) / decay); };
}

// Struck and left to ring: up within `attack` seconds, then as loud as the partials' own decays leave it.
FEnvelope Onset(float attack)
{
    return [=](float t) { return t < attack ? t / attack : 1.0f; };
}

// Swelling once: up smoothly until `peakAt` (a share of `length`), then down to nothing at its end.
FEnvelope Swell(float length, float peakAt)
{
    return [=](float t) {
        const float u = t / length;
        return u < peakAt ? Smooth(0, peakAt, u) : 1 - Smooth(peakAt, 1, u);
    };
}

// Held: up within `attack`, steady, and down over the last `release` of `length` seconds.
FEnvelope Held(float length, float attack, float release)
{
    return [=](float t) { return Smooth(0, attack, t) * (1 - Smooth(length - release, length, t)); };
}

// One partial of a struck tone: its frequency as a multiple of the tone's, its loudness and its own decay.
struct SPartial
{
    float ratio, amp, decay;
};

// A tone of steady pitch made of partials that each die away at their own pace, shaped by `env` as a whole.
void AddTone(CWave& w, float start, float length, float freq, const std::vector<SPartial>& partials, float amp,
             const FEnvelope& env)
{
    w.Add(start, length, [&](float t) {
        double sum = 0;
        for (const SPartial& p : partials)
            if (freq * p.ratio < TOP)
                sum += p.amp * std::exp(-t / p.decay) * std::sin(2 * 3.14159265358979 * freq * p.ratio * t);
        return amp * env(t) * float(sum);
    });
}

// A tone whose pitch moves from f0 to f1 over its length, evenly in musical steps, with `vibrato` semitones of
// wavering; harmonics[i] is the loudness of the (i + 1)th harmonic.
void AddGlide(CWave& w, float start, float length, float f0, float f1, const std::vector<float>& harmonics,
              float amp, const FEnvelope& env, float vibrato = 0)
{
    double cycles = 0;
    w.Add(start, length, [&, cycles](float t) mutable {
        const float f = f0 * std::pow(f1 / f0, t / length) * std::pow(2.0f, vibrato / 12 * std::sin(2 * PI * 5.5f * t));
        cycles += f / RATE;
        double sum = 0;
        for (size_t h = 0; h < harmonics.size(); ++h)
            if (f * float(h + 1) < TOP)
                sum += harmonics[h] * std::sin(2 * 3.14159265358979 * double(h + 1) * cycles);
        return amp * env(t) * float(sum);
    });
}

// Noise in a band two octaves wide about a centre that moves from c0 to c1, evenly in musical steps: a hiss, a
// rush of water, a splash. The band's level is evened out, so `amp` means about the same for every centre.
void AddNoise(CWave& w, float start, float length, float c0, float c1, float amp, const FEnvelope& env,
              uint32_t seed)
{
    CNoise noise(seed);
    float low1 = 0, low2 = 0, below = 0;
    w.Add(start, length, [&](float t) {
        const float c = c0 * std::pow(c1 / c0, t / length);
        const float upper = 1 - std::exp(-2 * PI * std::min(2 * c, TOP) / RATE);
        const float lower = 1 - std::exp(-2 * PI * (c / 2) / RATE);
        low1 += upper * (noise.Next() - low1);
        low2 += upper * (low1 - low2);
        below += lower * (low2 - below);
        // A band of width 1.5 c holds about that share of white noise's power, spread over half the rate.
        return amp * env(t) * (low2 - below) / std::sqrt(1.5f * c / (RATE / 2.0f));
    });
}

// The timbres.
const std::vector<SPartial> BELL = {
    {0.5f, 0.35f, 1.3f}, {1.0f, 1.0f, 0.9f},   {1.0025f, 0.4f, 0.9f}, {1.2f, 0.55f, 0.65f}, {1.5f, 0.3f, 0.45f},
    {2.0f, 0.75f, 0.5f}, {2.006f, 0.3f, 0.5f}, {2.5f, 0.3f, 0.3f},    {2.67f, 0.35f, 0.28f}, {3.0f, 0.2f, 0.22f},
    {4.07f, 0.15f, 0.15f}, {5.2f, 0.08f, 0.1f},
};
const std::vector<SPartial> PLUCK = {{1, 1, 0.3f}, {2, 0.15f, 0.12f}, {4, 0.3f, 0.05f}, {9.9f, 0.08f, 0.02f}};
const std::vector<SPartial> CHIME = {{1, 1, 0.5f}, {2.76f, 0.35f, 0.2f}, {5.4f, 0.12f, 0.08f}};
const std::vector<SPartial> COIN = {{1, 1, 0.16f}, {1.47f, 0.6f, 0.11f}, {2.09f, 0.4f, 0.08f}, {2.56f, 0.25f, 0.06f}};
const std::vector<float> BRASS = {1, 0.75f, 0.55f, 0.4f, 0.28f, 0.18f, 0.12f, 0.08f};
const std::vector<float> MOAN = {1, 0.6f, 0.4f, 0.25f, 0.15f};

// A ship's bell rung twice, as the watch is kept: a bright, long ring that is heard across a room. The clapper's
// knock starts each stroke.
CWave MakeBellSound()
{
    CWave w(1.6f);
    const float strokes[2][2] = {{0, 1}, {0.38f, 0.9f}};
    for (const auto& stroke : strokes) {
        AddTone(w, stroke[0], 1.6f, 830, BELL, stroke[1], Onset(0.002f));
        AddNoise(w, stroke[0], 0.05f, 3000, 2500, 0.35f * stroke[1], Struck(0.001f, 0.008f), 11);
    }
    w.FadeOut(0.3f);
    return w;
}

// A ship under way: a rush of water along the hull and the deep sway of the hull itself.
CWave MakeMoveSound()
{
    CWave w(0.6f);
    AddNoise(w, 0, 0.6f, 900, 380, 0.5f, Swell(0.6f, 0.35f), 21);
    AddGlide(w, 0, 0.6f, 120, 90, {1, 0.3f}, 0.25f, Swell(0.6f, 0.4f));
    return w;
}

// The net comes up: a splash, drops falling back, and two bright notes for the fish in it.
CWave MakeCatchSound()
{
    CWave w(1.0f);
    AddNoise(w, 0, 0.4f, 2500, 700, 0.5f, Struck(0.005f, 0.08f), 31);
    for (float t : {0.12f, 0.2f, 0.27f})
        AddGlide(w, t, 0.07f, 500, 1300, {1}, 0.3f, Struck(0.002f, 0.02f));
    AddTone(w, 0.42f, 0.58f, Note(10), PLUCK, 0.5f, Onset(0.003f));
    AddTone(w, 0.56f, 0.44f, Note(15), PLUCK, 0.5f, Onset(0.003f));
    return w;
}

// Fish sold: coins dropping one on another.
CWave MakeSaleSound()
{
    CWave w(0.9f);
    const float coins[][3] = {{0, 2900, 1},     {0.06f, 3400, 0.7f},  {0.13f, 3100, 0.85f}, {0.17f, 3700, 0.6f},
                              {0.26f, 3000, 0.75f}, {0.33f, 3550, 0.5f}, {0.45f, 3250, 0.65f}};
    uint32_t seed = 41;
    for (const auto& coin : coins) {
        AddTone(w, coin[0], 0.9f - coin[0], coin[1], COIN, coin[2], Onset(0.001f));
        AddNoise(w, coin[0], 0.02f, 6000, 6000, 0.3f * coin[2], Struck(0.0005f, 0.003f), seed++);
    }
    return w;
}

// Something bought: a knock on the counter, a coin, and a chime rising a fifth.
CWave MakePurchaseSound()
{
    CWave w(1.1f);
    AddTone(w, 0, 0.3f, 160, {{1, 1, 0.06f}, {2.3f, 0.5f, 0.03f}}, 0.8f, Onset(0.002f));
    AddNoise(w, 0, 0.03f, 1500, 1500, 0.4f, Struck(0.001f, 0.006f), 51);
    AddTone(w, 0.03f, 0.5f, 3300, COIN, 0.5f, Onset(0.001f));
    AddTone(w, 0.2f, 0.9f, Note(15), CHIME, 0.45f, Onset(0.003f));
    AddTone(w, 0.36f, 0.74f, Note(22), CHIME, 0.45f, Onset(0.003f));
    return w;
}

// The harpoon thrown: the line whirs out, the iron whistles past, and it strikes home with a thud.
CWave MakeHarpoonSound()
{
    CWave w(0.8f);
    AddNoise(w, 0, 0.36f, 500, 2600, 0.45f, Swell(0.36f, 0.7f), 61);
    AddGlide(w, 0.05f, 0.3f, 1400, 700, {1}, 0.12f, Swell(0.3f, 0.5f));
    AddTone(w, 0.33f, 0.47f, 95, {{1, 1, 0.09f}, {2.4f, 0.5f, 0.04f}}, 1, Onset(0.002f));
    AddNoise(w, 0.33f, 0.3f, 1200, 300, 0.5f, Struck(0.002f, 0.05f), 62);
    return w;
}

// The whale taken: its last low moan, then a horn call rising a fourth.
CWave MakeWhaleCaughtSound()
{
    CWave w(1.8f);
    AddGlide(w, 0, 0.75f, 240, 160, MOAN, 0.5f, Swell(0.75f, 0.3f), 0.3f);
    AddGlide(w, 0.6f, 0.27f, Note(3), Note(3), BRASS, 0.4f, Held(0.27f, 0.02f, 0.04f));
    AddGlide(w, 0.85f, 0.95f, Note(8), Note(8), BRASS, 0.4f, Held(0.95f, 0.02f, 0.35f), 0.15f);
    return w;
}

// The whale gets away: a great splash of its tail and a long falling groan.
CWave MakeWhaleEscapedSound()
{
    CWave w(1.5f);
    AddNoise(w, 0, 0.9f, 3000, 250, 0.6f, Struck(0.01f, 0.2f), 71);
    AddGlide(w, 0.25f, 1.1f, 330, 110, MOAN, 0.5f, Swell(1.1f, 0.2f), 0.4f);
    return w;
}

// A player joins: three soft notes going up.
CWave MakeJoinedSound()
{
    CWave w(0.8f);
    const int notes[3] = {7, 12, 16};
    for (int i = 0; i < 3; ++i)
        AddTone(w, i * 0.11f, 0.8f - i * 0.11f, Note(notes[i]), PLUCK, 0.5f, Onset(0.003f));
    return w;
}

// A player leaves: two lower notes going down.
CWave MakeLeftSound()
{
    CWave w(0.8f);
    AddTone(w, 0, 0.8f, Note(12), PLUCK, 0.5f, Onset(0.003f));
    AddTone(w, 0.16f, 0.64f, Note(5), PLUCK, 0.5f, Onset(0.003f));
    return w;
}

// A player comes back: the same two notes going up.
CWave MakeBackSound()
{
    CWave w(0.8f);
    AddTone(w, 0, 0.8f, Note(5), PLUCK, 0.5f, Onset(0.003f));
    AddTone(w, 0.16f, 0.64f, Note(12), PLUCK, 0.5f, Onset(0.003f));
    return w;
}

// Victory: a horn fanfare up the major chord, its last note held over the full chord with a stroke of the bell.
CWave MakeVictorySound()
{
    CWave w(1.95f);
    const int run[3] = {-2, 3, 7};
    for (int i = 0; i < 3; ++i)
        AddGlide(w, i * 0.14f, 0.16f, Note(run[i]), Note(run[i]), BRASS, 0.4f, Held(0.16f, 0.015f, 0.03f));
    for (int note : {3, 7, 10})
        AddGlide(w, 0.42f, 1.53f, Note(note), Note(note), BRASS, note == 10 ? 0.4f : 0.22f,
                 Held(1.53f, 0.02f, 0.5f), 0.12f);
    AddTone(w, 0.42f, 1.53f, Note(15), BELL, 0.25f, Onset(0.002f));
    w.FadeOut(0.2f);
    return w;
}

// The sound as 16-bit samples: faded in and out over a few milliseconds so it starts and stops without a click,
// and scaled so that its loudest sample is `peak` of full scale.
std::vector<int16_t> FinishSound(CWave wave, float peak)
{
    std::vector<float>& s = wave.Samples();
    const size_t in = std::min(s.size(), size_t(RATE * 3 / 1000)), out = std::min(s.size(), size_t(RATE * 30 / 1000));
    for (size_t i = 0; i < in; ++i)
        s[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= float(i) / float(out);
    float loudest = 0;
    for (float v : s)
        loudest = std::max(loudest, std::fabs(v));
    const float gain = loudest > 0 ? peak * 32767 / loudest : 0;
    std::vector<int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        pcm[i] = int16_t(std::lround(s[i] * gain));
    return pcm;
}

// ---------------------------------------------------------------------------------------------------------------
// Output

// Writes through a 24-bit copy: BMP files come out 24-bit and PNG files without an alpha channel.
bool Save(const std::string& dir, const char* name, BITMAP* bmp)
{
    BITMAP* b24 = create_bitmap_ex(24, bmp->w, bmp->h);
    blit(bmp, b24, 0, 0, 0, 0, bmp->w, bmp->h);
    std::string path = dir + "/" + name;
    std::string n = name;
    bool ok = (n.size() > 4 && n.compare(n.size() - 4, 4, ".png") == 0) ? SavePng(path.c_str(), b24)
                                                                         : save_bitmap(path.c_str(), b24, nullptr) == 0;
    std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", path.c_str(), bmp->w, bmp->h);
    destroy_bitmap(b24);
    destroy_bitmap(bmp);
    return ok;
}

// Writes 16-bit mono PCM samples at the sounds' rate as a WAV file, its numbers least significant byte first.
bool SaveWav(const std::string& dir, const char* name, const std::vector<int16_t>& pcm)
{
    std::vector<uint8_t> bytes;
    auto u16 = [&](uint32_t v) {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    auto tag = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    const uint32_t data = uint32_t(pcm.size() * 2);
    tag("RIFF");
    u32(36 + data);
    tag("WAVE");
    tag("fmt ");
    u32(16);        // size of the format block
    u16(1);         // PCM
    u16(1);         // one channel
    u32(RATE);
    u32(RATE * 2);  // bytes a second
    u16(2);         // bytes a sample
    u16(16);        // bits a sample
    tag("data");
    u32(data);
    int peak = 0;
    for (int16_t v : pcm) {
        u16(uint16_t(v));
        peak = std::max(peak, std::abs(int(v)));
    }
    const std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f)
        ok = std::fclose(f) == 0 && ok;
    std::printf("%s %s (%.2f s, peak %d)\n", ok ? "wrote" : "FAILED", path.c_str(), double(pcm.size()) / RATE, peak);
    return ok;
}

// Writes the desktop icons, with their alpha channel, as icons/<n>x<n>/tidewater.png under `dir`.
bool SaveIcons(const std::string& dir)
{
    bool ok = true;
    for (int n : {64, 128}) {
        const std::string size = std::to_string(n) + "x" + std::to_string(n);
        BITMAP* big = MakeIcon(n);
        BITMAP* icon = Shrink(big, true, true);
        destroy_bitmap(big);
        const std::string folder = dir + "/icons/" + size;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const std::string path = folder + "/tidewater.png";
        const bool saved = SavePng(path.c_str(), icon);
        std::printf("%s %s (%s)\n", saved ? "wrote" : "FAILED", path.c_str(), size.c_str());
        destroy_bitmap(icon);
        ok = ok && saved;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <data-dir> [<dist-dir>]\n", argv[0]);
        return 2;
    }
    if (!GfxStartHeadless(32)) {
        std::fprintf(stderr, "cannot start the graphics library\n");
        return 1;
    }
    srand(20240611);
    STextures textures;
    GTextures = &textures;
    std::string dir = argv[1];

    struct SJob
    {
        const char* name;
        BITMAP* (*make)();
    };
    const SJob jobs[] = {
        {"tileset.bmp", MakeTileset},   {"ship.bmp", MakeShip},         {"cursor.bmp", MakeCursor},
        {"sfish.bmp", MakeSmallFish},   {"lfish.bmp", MakeLargeFish},   {"hfish.bmp", MakeHugeFish},
        {"ofish.bmp", MakeOtherFish},   {"buy_size.bmp", MakeBuyIcon},  {"menu.png", MakePanel},
        {"menu[bg].png", MakeDialog},   {"menu[bg2].png", MakePortBackground},
        {"buy_harpoon.bmp", MakeHarpoonIcon},
    };
    bool ok = true;
    for (const SJob& job : jobs)
        ok = Save(dir, job.name, job.make()) && ok;

    // Each sound with the share of full scale its loudest sample reaches: the bell, which must be heard when the
    // game is not in front, the most; the frequent and the quiet events less.
    struct SSoundJob
    {
        const char* name;
        CWave (*make)();
        float peak;
    };
    const SSoundJob sounds[] = {
        {"turn.wav", MakeBellSound, 0.49f},
        {"move.wav", MakeMoveSound, 0.3f},
        {"catch.wav", MakeCatchSound, 0.38f},
        {"sale.wav", MakeSaleSound, 0.33f},
        {"purchase.wav", MakePurchaseSound, 0.38f},
        {"harpoon.wav", MakeHarpoonSound, 0.4f},
        {"whale_caught.wav", MakeWhaleCaughtSound, 0.42f},
        {"whale_escaped.wav", MakeWhaleEscapedSound, 0.42f},
        {"joined.wav", MakeJoinedSound, 0.32f},
        {"left.wav", MakeLeftSound, 0.3f},
        {"back.wav", MakeBackSound, 0.32f},
        {"victory.wav", MakeVictorySound, 0.45f},
    };
    for (const SSoundJob& job : sounds)
        ok = SaveWav(dir, job.name, FinishSound(job.make(), job.peak)) && ok;
    // The icons come last, so drawing them leaves the random draws of the game's images as they were.
    if (argc == 3)
        ok = SaveIcons(argv[2]) && ok;
    GfxStopHeadless();
    return ok ? 0 : 1;
}
