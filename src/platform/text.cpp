#include "platform/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/pixels.h"

namespace {

// One character rasterised at the font's current size, ready to be stamped onto bitmaps.
struct SGlyph {
    bool ready = false;
    int left = 0;     // from the pen position to the left edge of the coverage
    int top = 0;      // from the baseline up to the top edge of the coverage
    int width = 0;
    int rows = 0;
    int advance = 0;  // whole pixels from this character's pen position to the next one's
    std::vector<uint8_t> coverage;  // width * rows values, 0 (empty) to 255 (covered)
};

FT_Library GTextLibrary = nullptr;
// Fonts still loaded, so that stopping the layer early leaves none of them pointing at freed faces.
std::vector<CTextFont*> GTextFonts;

}  // namespace

class CTextFont {
public:
    virtual ~CTextFont()
    {
        if (face)
            FT_Done_Face(face);
    }

    void ForgetGlyphs()
    {
        for (auto& mode : glyphs)
            for (SGlyph& glyph : mode)
                glyph = SGlyph();
    }

    FT_Face face = nullptr;
    int size = 0;
    int ascender = 0;        // whole pixels from the top of the line box down to the baseline
    SGlyph glyphs[2][256];   // [antialiased][character byte]
};

namespace {

// Copies a rendered FreeType bitmap into a glyph as one coverage byte per pixel, top row first.
void CopyCoverage(const FT_Bitmap& source, SGlyph& glyph)
{
    FT_Bitmap converted;
    FT_Bitmap_Init(&converted);
    const FT_Bitmap* bitmap = &source;
    int levels = 256;
    if (source.pixel_mode == FT_PIXEL_MODE_GRAY) {
        levels = source.num_grays;
    } else if (source.pixel_mode != FT_PIXEL_MODE_MONO) {
        // Embedded bitmaps of other kinds become plain grey levels first.
        if (FT_Bitmap_Convert(GTextLibrary, &source, &converted, 1) != 0)
            return;
        bitmap = &converted;
        levels = converted.num_grays;
    }

    glyph.width = int(bitmap->width);
    glyph.rows = int(bitmap->rows);
    glyph.coverage.assign(size_t(glyph.width) * size_t(glyph.rows), 0);
    const int pitch = bitmap->pitch;
    for (int row = 0; row < glyph.rows; ++row) {
        // A negative pitch means the buffer holds the rows bottom first.
        const int stored = pitch >= 0 ? row : glyph.rows - 1 - row;
        const uint8_t* in = bitmap->buffer + ptrdiff_t(stored) * (pitch >= 0 ? pitch : -pitch);
        uint8_t* out = &glyph.coverage[size_t(row) * size_t(glyph.width)];
        for (int col = 0; col < glyph.width; ++col) {
            if (bitmap->pixel_mode == FT_PIXEL_MODE_MONO)
                out[col] = (in[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
            else if (levels == 256)
                out[col] = in[col];
            else
                out[col] = uint8_t(std::min(255, in[col] * 255 / std::max(1, levels - 1)));
        }
    }
    FT_Bitmap_Done(GTextLibrary, &converted);
}

void Rasterise(CTextFont* font, unsigned char character, bool antialiased, SGlyph& glyph)
{
    glyph = SGlyph();
    glyph.ready = true;  // a character that cannot be rendered stays empty instead of being retried every call
    FT_Face face = font->face;
    if (!face || font->size <= 0)
        return;
    // Character bytes are Latin-1, which are also their Unicode code points.
    const FT_UInt index = FT_Get_Char_Index(face, character);
    if (FT_Load_Glyph(face, index, antialiased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO) != 0)
        return;
    FT_GlyphSlot slot = face->glyph;
    glyph.advance = int((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    CopyCoverage(slot->bitmap, glyph);
}

const SGlyph& GlyphOf(CTextFont* font, unsigned char character, bool antialiased)
{
    SGlyph& glyph = font->glyphs[antialiased ? 1 : 0][character];
    if (!glyph.ready)
        Rasterise(font, character, antialiased, glyph);
    return glyph;
}

// Both modes step by the antialiased advances, so that a measured length holds for either way of drawing.
int AdvanceOf(CTextFont* font, unsigned char character)
{
    return GlyphOf(font, character, true).advance;
}

// One channel of text colour over the background at a coverage of 0 to 255.
inline uint32_t Mix(uint32_t colour, uint32_t dest, uint32_t cover)
{
    return (colour * cover + dest * (255 - cover)) / 255;
}

// Mixes a run of 32 bpp pixels with their coverage. With SSE2 (every x86-64 has it) four pixels go at once, and
// groups of four uncovered pixels are skipped; each channel is widened to 16 bits, where colour * a + dest *
// (255 - a) fits, and x / 255 is computed exactly as (x + 1 + (x >> 8)) >> 8. The top byte is left as it was.
void MixRow32(uint32_t* p, const uint8_t* cover, int n, uint32_t colour)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i topBytes = _mm_set1_epi32(int(0xFF000000u));
    const __m128i colourLanes = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour & 0xFFFFFFu)), zero);
    for (; n >= 4; n -= 4, p += 4, cover += 4) {
        uint32_t four;
        std::memcpy(&four, cover, 4);
        if (four == 0)
            continue;
        // Each coverage byte repeated over its pixel's four channel bytes.
        __m128i a = _mm_cvtsi32_si128(int(four));
        a = _mm_unpacklo_epi16(_mm_unpacklo_epi8(a, a), _mm_unpacklo_epi8(a, a));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i halves[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i cover16 = h == 0 ? _mm_unpacklo_epi8(a, zero) : _mm_unpackhi_epi8(a, zero);
            const __m128i dest16 = h == 0 ? _mm_unpacklo_epi8(d, zero) : _mm_unpackhi_epi8(d, zero);
            __m128i x = _mm_add_epi16(_mm_mullo_epi16(colourLanes, cover16),
                                      _mm_mullo_epi16(dest16, _mm_sub_epi16(full, cover16)));
            x = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
            halves[h] = x;
        }
        const __m128i mixed = _mm_andnot_si128(topBytes, _mm_packus_epi16(halves[0], halves[1]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_or_si128(mixed, _mm_and_si128(d, topBytes)));
    }
#endif
    for (; n > 0; --n, ++p, ++cover) {
        const uint32_t a = *cover;
        if (a == 0)
            continue;
        uint32_t out = *p & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8)
            out |= Mix((colour >> shift) & 255, (*p >> shift) & 255, a) << shift;
        *p = out;
    }
}

// Stamps one glyph onto a memory bitmap of the given depth, whose pixels are read and written through TPixels.
// The depth is fixed at compile time so that the channel shifts and masks are constants.
template <class TPixels, int Depth>
void StampGlyph(BITMAP* bmp, const SGlyph& glyph, int gx, int gy, uint32_t colour, bool antialiased)
{
    constexpr SChannelFields fields = ChannelFieldsOfDepth(Depth);
    int x1 = gx;
    int y1 = gy;
    int x2 = gx + glyph.width - 1;
    int y2 = gy + glyph.rows - 1;
    if (glyph.width == 0 || !ClipToBitmap(bmp, x1, y1, x2, y2))
        return;
    uint32_t channel[3];
    uint32_t otherBits = ~0u;  // bits of a pixel outside the three channels, kept as they are
    for (int k = 0; k < 3; ++k) {
        channel[k] = (colour >> fields.shift[k]) & uint32_t(fields.max[k]);
        otherBits &= ~(uint32_t(fields.max[k]) << fields.shift[k]);
    }

    for (int y = y1; y <= y2; ++y) {
        uint8_t* line = bmp->line[y];
        const uint8_t* cover = &glyph.coverage[size_t(y - gy) * size_t(glyph.width) + size_t(x1 - gx)];
        if (!antialiased) {
            for (int x = x1; x <= x2; ++x, ++cover)
                if (*cover)
                    TPixels::Put(line, x, colour);
            continue;
        }
        if constexpr (Depth == 32) {
            MixRow32(reinterpret_cast<uint32_t*>(line) + x1, cover, x2 - x1 + 1, colour);
            continue;
        }
        for (int x = x1; x <= x2; ++x, ++cover) {
            const uint32_t a = *cover;
            if (a == 0)
                continue;
            const uint32_t dest = TPixels::Get(line, x);
            uint32_t out = dest & otherBits;
            for (int k = 0; k < 3; ++k) {
                const uint32_t d = (dest >> fields.shift[k]) & uint32_t(fields.max[k]);
                out |= Mix(channel[k], d, a) << fields.shift[k];
            }
            TPixels::Put(line, x, out);
        }
    }
}

// The same through the library's pixel calls, for bitmaps without direct pixel access.
void StampGlyphSlow(BITMAP* bmp, const SGlyph& glyph, int gx, int gy, int colour, bool antialiased)
{
    int x1 = gx;
    int y1 = gy;
    int x2 = gx + glyph.width - 1;
    int y2 = gy + glyph.rows - 1;
    if (glyph.width == 0 || !ClipToBitmap(bmp, x1, y1, x2, y2))
        return;
    const SChannels channels(bitmap_color_depth(bmp), colour);
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            const uint32_t a = glyph.coverage[size_t(y - gy) * size_t(glyph.width) + size_t(x - gx)];
            if (a == 0)
                continue;
            if (a == 255 || !antialiased) {
                putpixel(bmp, x, y, colour);
                continue;
            }
            channels.MixInto(bmp, x, y, [a](uint32_t c, uint32_t d) { return Mix(c, d, a); });
        }
    }
}

// Walks the text glyph by glyph, handing each one and its top left corner to `stamp`.
template <class TStamp>
void ForEachGlyph(CTextFont* font, int x, int baseline, const std::string& text, bool antialiased, TStamp stamp)
{
    int pen = x;
    for (const char c : text) {
        const unsigned char character = static_cast<unsigned char>(c);
        const SGlyph& glyph = GlyphOf(font, character, antialiased);
        stamp(glyph, pen + glyph.left, baseline - glyph.top);
        pen += AdvanceOf(font, character);
    }
}

template <class TPixels, int Depth>
void DrawLine(BITMAP* bmp, CTextFont* font, int x, int baseline, int colour, const std::string& text,
              bool antialiased)
{
    ForEachGlyph(font, x, baseline, text, antialiased, [&](const SGlyph& glyph, int gx, int gy) {
        StampGlyph<TPixels, Depth>(bmp, glyph, gx, gy, uint32_t(colour), antialiased);
    });
}

void DrawLineSlow(BITMAP* bmp, CTextFont* font, int x, int baseline, int colour, const std::string& text,
                  bool antialiased)
{
    ForEachGlyph(font, x, baseline, text, antialiased, [&](const SGlyph& glyph, int gx, int gy) {
        StampGlyphSlow(bmp, glyph, gx, gy, colour, antialiased);
    });
}

}  // namespace

bool TextInit()
{
    if (GTextLibrary)
        return true;
    return FT_Init_FreeType(&GTextLibrary) == 0;
}

void TextExit()
{
    if (!GTextLibrary)
        return;
    // Fonts that outlive the layer keep their objects for TextDestroyFont but draw nothing from now on.
    for (CTextFont* font : GTextFonts) {
        FT_Done_Face(font->face);
        font->face = nullptr;
        font->ForgetGlyphs();
    }
    FT_Done_FreeType(GTextLibrary);
    GTextLibrary = nullptr;
}

CTextFont* TextLoadFont(const char* path)
{
    if (!GTextLibrary || !path)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(GTextLibrary, path, 0, &face) != 0)
        return nullptr;
    CTextFont* font = new CTextFont();
    font->face = face;
    GTextFonts.push_back(font);
    return font;
}

void TextDestroyFont(CTextFont* font)
{
    if (!font)
        return;
    GTextFonts.erase(std::remove(GTextFonts.begin(), GTextFonts.end(), font), GTextFonts.end());
    delete font;
}

void TextSetSize(CTextFont* font, int pixels)
{
    if (!font || !font->face || pixels <= 0 || pixels == font->size)
        return;
    if (FT_Set_Pixel_Sizes(font->face, 0, FT_UInt(pixels)) != 0)
        return;
    font->size = pixels;
    FT_Face face = font->face;
    if (FT_IS_SCALABLE(face))
        font->ascender = int((FT_MulFix(face->ascender, face->size->metrics.y_scale) + 32) >> 6);
    else
        font->ascender = int((face->size->metrics.ascender + 32) >> 6);
    font->ForgetGlyphs();
}

int TextHeight(const CTextFont* font)
{
    return font ? font->size : 0;
}

int TextLength(CTextFont* font, const std::string& text)
{
    if (!font)
        return 0;
    int length = 0;
    for (const char c : text)
        length += AdvanceOf(font, static_cast<unsigned char>(c));
    return length;
}

void TextDraw(BITMAP* bmp, CTextFont* font, int x, int y, int colour, const std::string& text, bool antialiased)
{
    if (!bmp || !font)
        return;
    const int baseline = y + font->ascender;
    if (!HasDirectPixels(bmp)) {
        DrawLineSlow(bmp, font, x, baseline, colour, text, antialiased);
        return;
    }
    switch (bitmap_color_depth(bmp)) {
    case 15:
        DrawLine<SPixels16, 15>(bmp, font, x, baseline, colour, text, antialiased);
        break;
    case 16:
        DrawLine<SPixels16, 16>(bmp, font, x, baseline, colour, text, antialiased);
        break;
    case 24:
        DrawLine<SPixels24, 24>(bmp, font, x, baseline, colour, text, antialiased);
        break;
    default:
        DrawLine<SPixels32, 32>(bmp, font, x, baseline, colour, text, antialiased);
        break;
    }
}

void TextDrawCentre(BITMAP* bmp, CTextFont* font, int x, int y, int colour, const std::string& text,
                    bool antialiased)
{
    TextDraw(bmp, font, x - TextLength(font, text) / 2, y, colour, text, antialiased);
}
