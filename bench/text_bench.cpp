// A 20-character antialiased line drawn through the glyph cache, against rasterising every character through
// FreeType on every call (what drawing without a cache costs), both onto a 32 bpp back buffer.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>

#include "platform/text.h"
#include "support.h"

namespace {

// The cached and the uncached path both open this one file. If it cannot be opened, every
// benchmark here is skipped with "font missing".
const char* const BenchFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string Line = "Harpoons: 3 Gold: 45";  // 20 characters, as in the top bar
const int Size = 14;

// The uncached way: load, render and mix each character anew, with the same placement and mixing rule.
struct SUncached {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Distance from the baseline up to the top of the line, in whole pixels at Size.
    int ascender = 0;

    bool Open()
    {
        if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, BenchFontPath, 0, &face) != 0)
            return false;
        FT_Set_Pixel_Sizes(face, 0, Size);
        // The scaled ascender is in 26.6 fixed point, and adding 32 before shifting out six bits
        // rounds it to the nearest pixel. For example, 850 (13.28 px) gives 882 >> 6 = 13.
        ascender = int((FT_MulFix(face->ascender, face->size->metrics.y_scale) + 32) >> 6);
        return true;
    }
    void Close()
    {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }

    // Expects a 32 bpp bitmap and a colour in the low 24 bits. The destination's top byte is
    // written as zero.
    void Draw(BITMAP* bmp, int x, int y, uint32_t colour, const std::string& text) const
    {
        const int baseline = y + ascender;
        int pen = x;
        for (const char c : text) {
            // The cast keeps bytes above 127 from becoming negative codes. A character that fails
            // to load is skipped without moving the pen.
            if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
                continue;
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& glyph = slot->bitmap;
            for (int row = 0; row < int(glyph.rows); ++row) {
                // bitmap_top is how far the glyph's first row sits above the baseline. Rows that
                // fall off the bitmap are clipped.
                const int py = baseline - slot->bitmap_top + row;
                if (py < 0 || py >= bmp->h)
                    continue;
                uint32_t* line = reinterpret_cast<uint32_t*>(bmp->line[py]);
                for (int col = 0; col < int(glyph.width); ++col) {
                    // Rows are pitch bytes apart, and pitch can exceed the width.
                    const uint32_t a = glyph.buffer[row * glyph.pitch + col];
                    const int px = pen + slot->bitmap_left + col;
                    if (a == 0 || px < 0 || px >= bmp->w)
                        continue;
                    const uint32_t d = line[px];
                    uint32_t out = 0;
                    // Mixes the blue, green and red channels by coverage a. With colour 0,
                    // destination channel 140 and a = 128, the result is (0 + 140 * 127) / 255 =
                    // 69.
                    for (int shift = 0; shift < 24; shift += 8) {
                        const uint32_t cc = (colour >> shift) & 255;
                        const uint32_t dc = (d >> shift) & 255;
                        out |= ((cc * a + dc * (255 - a)) / 255) << shift;
                    }
                    line[px] = out;
                }
            }
            // The advance is in 26.6 fixed point and is rounded to whole pixels, the same way as
            // the ascender.
            pen += int((slot->advance.x + 32) >> 6);
        }
    }
};

struct SFixture {
    CTextFont* font = nullptr;
    SUncached uncached;
    BITMAP* bmp = nullptr;

    bool Open()
    {
        BenchHeadless();
        // Its result is not checked. Open fails only when the font is missing or FreeType fails to
        // start.
        TextInit();
        font = TextLoadFont(BenchFontPath);
        if (!font || !uncached.Open())
            return false;
        TextSetSize(font, Size);
        bmp = create_bitmap_ex(32, 800, 600);
        clear_to_color(bmp, makecol32(140, 100, 63));
        return true;
    }
    void Close()
    {
        destroy_bitmap(bmp);
        TextDestroyFont(font);
        uncached.Close();
    }
};

void BM_TextDrawCached(benchmark::State& state)
{
    SFixture f;
    if (!f.Open()) {
        state.SkipWithError("font missing");
        return;
    }
    for (auto _ : state) {
        TextDraw(f.bmp, f.font, 10, 10, 0, Line, true);
        benchmark::ClobberMemory();
    }
    f.Close();
}
BENCHMARK(BM_TextDrawCached);

void BM_TextDrawUncached(benchmark::State& state)
{
    SFixture f;
    if (!f.Open()) {
        state.SkipWithError("font missing");
        return;
    }
    for (auto _ : state) {
        f.uncached.Draw(f.bmp, 10, 10, 0, Line);
        benchmark::ClobberMemory();
    }
    f.Close();
}
BENCHMARK(BM_TextDrawUncached);

void BM_TextDrawRatio(benchmark::State& state)
{
    SFixture f;
    if (!f.Open()) {
        state.SkipWithError("font missing");
        return;
    }
    // Each path draws 16 times per iteration, and the uncached line is drawn 30 pixels lower than
    // the cached one.
    MeasureRatio(
        state, [&] { TextDraw(f.bmp, f.font, 10, 10, 0, Line, true); },
        [&] { f.uncached.Draw(f.bmp, 10, 40, 0, Line); }, 16);
    f.Close();
}
BENCHMARK(BM_TextDrawRatio);

}  // namespace
