#include "platform/blend.h"

#include <algorithm>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/pixels.h"

namespace {

// The two blends, one channel at a time. `max` is the largest value of the channel at the bitmap's depth.
// The SSE2 forms work on eight channel values of one field at once, each in a 16-bit lane; `term` holds the
// colour's part of the result and `weight` the factor that the destination is multiplied by.
struct STrans {
    static uint32_t Apply(uint32_t colour, uint32_t dest, uint32_t fact, uint32_t)
    {
        return (colour * fact + dest * (256 - fact)) / 256;
    }
#if defined(__SSE2__)
    static __m128i Term(uint32_t colour, uint32_t fact) { return _mm_set1_epi16(short(colour * fact)); }
    static __m128i Apply8(__m128i dest, __m128i term, __m128i weight, __m128i)
    {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(dest, weight), term), 8);
    }
#endif
};

struct SAdd {
    static uint32_t Apply(uint32_t colour, uint32_t dest, uint32_t fact, uint32_t max)
    {
        return std::min(max, dest + colour * fact / 256);
    }
#if defined(__SSE2__)
    static __m128i Term(uint32_t colour, uint32_t fact) { return _mm_set1_epi16(short(colour * fact / 256)); }
    static __m128i Apply8(__m128i dest, __m128i term, __m128i, __m128i max)
    {
        return _mm_min_epi16(_mm_add_epi16(dest, term), max);
    }
#endif
};

// 15 and 16 bpp. With SSE2 eight pixels go at once, each field taken out, blended and put back in 16-bit lanes
// (a weighted sum of a 6-bit channel stays below 2^14). The few pixels left over, and every pixel without SSE2,
// look their channels up in small tables built once per call: with one colour and one factor per rectangle,
// every channel value has exactly one result.
template <class TBlend>
void Fill16(BITMAP* bmp, int x1, int y1, int x2, int y2, uint32_t colour, uint32_t fact)
{
    const SChannelFields fields = ChannelFieldsOfDepth(bitmap_color_depth(bmp));
    uint16_t table[3][64];
    for (int k = 0; k < 3; ++k) {
        const uint32_t max = uint32_t(fields.max[k]);
        const uint32_t c = (colour >> fields.shift[k]) & max;
        for (uint32_t d = 0; d <= max; ++d)
            table[k][d] = uint16_t(TBlend::Apply(c, d, fact, max) << fields.shift[k]);
    }
    const uint32_t m0 = uint32_t(fields.max[0]);
    const uint32_t m1 = uint32_t(fields.max[1]);
    const uint32_t m2 = uint32_t(fields.max[2]);
    const int s1 = fields.shift[1];
    const int s2 = fields.shift[2];
#if defined(__SSE2__)
    __m128i shift[3];
    __m128i max[3];
    __m128i term[3];
    for (int k = 0; k < 3; ++k) {
        shift[k] = _mm_cvtsi32_si128(fields.shift[k]);
        max[k] = _mm_set1_epi16(short(fields.max[k]));
        term[k] = TBlend::Term((colour >> fields.shift[k]) & uint32_t(fields.max[k]), fact);
    }
    const __m128i weight = _mm_set1_epi16(short(256 - fact));
#endif
    for (int y = y1; y <= y2; ++y) {
        uint16_t* p = reinterpret_cast<uint16_t*>(bmp->line[y]) + x1;
        int n = x2 - x1 + 1;
#if defined(__SSE2__)
        for (; n >= 8; n -= 8, p += 8) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i out = _mm_setzero_si128();
            for (int k = 0; k < 3; ++k) {
                const __m128i field = _mm_and_si128(_mm_srl_epi16(d, shift[k]), max[k]);
                out = _mm_or_si128(out, _mm_sll_epi16(TBlend::Apply8(field, term[k], weight, max[k]), shift[k]));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), out);
        }
#endif
        for (; n > 0; --n, ++p) {
            const uint32_t d = *p;
            *p = uint16_t(table[0][d & m0] | table[1][(d >> s1) & m1] | table[2][(d >> s2) & m2]);
        }
    }
}

template <class TBlend>
void Fill24(BITMAP* bmp, int x1, int y1, int x2, int y2, uint32_t colour, uint32_t fact)
{
    uint8_t table[3][256];
    for (int k = 0; k < 3; ++k) {
        const uint32_t c = (colour >> (8 * k)) & 255;
        for (uint32_t d = 0; d < 256; ++d)
            table[k][d] = uint8_t(TBlend::Apply(c, d, fact, 255));
    }
    for (int y = y1; y <= y2; ++y) {
        uint8_t* p = bmp->line[y] + x1 * 3;
        for (int n = x2 - x1 + 1; n > 0; --n, p += 3) {
            p[0] = table[0][p[0]];
            p[1] = table[1][p[1]];
            p[2] = table[2][p[2]];
        }
    }
}

// 32 bpp scalar: two channels at once. The outer two channels sit 16 bits apart, and neither weighted sum (at
// most 255 * 256) nor a saturating sum (at most 510) reaches into the other's field. The unused top byte is left
// as it was.
inline uint32_t Trans32Pixel(uint32_t d, uint32_t outer, uint32_t middle, uint32_t inverse)
{
    const uint32_t rb = ((outer + (d & 0xFF00FFu) * inverse) >> 8) & 0xFF00FFu;
    const uint32_t g = ((middle + (d & 0x00FF00u) * inverse) >> 8) & 0x00FF00u;
    return (d & 0xFF000000u) | rb | g;
}

inline uint32_t Add32Pixel(uint32_t d, uint32_t outer, uint32_t middle)
{
    uint32_t rb = (d & 0xFF00FFu) + outer;
    uint32_t g = (d & 0x00FF00u) + middle;
    // A carry out of a field turns into 255 in that field.
    const uint32_t rbCarry = rb & 0x01000100u;
    const uint32_t gCarry = g & 0x00010000u;
    rb = (rb | (rbCarry - (rbCarry >> 8))) & 0xFF00FFu;
    g = (g | (gCarry - (gCarry >> 8))) & 0x00FF00u;
    return (d & 0xFF000000u) | rb | g;
}

// The per-channel terms of the colour, for the outer two channels together and for the middle one.
void SplitTerms(uint32_t colour, uint32_t fact, bool additive, uint32_t& outer, uint32_t& middle)
{
    outer = 0;
    middle = 0;
    for (int k = 0; k < 3; ++k) {
        const uint32_t c = (colour >> (8 * k)) & 255;
        const uint32_t term = additive ? c * fact / 256 : c * fact;
        (k == 1 ? middle : outer) |= term << (8 * k);
    }
}

// The rectangle's lines four pixels at a time where the processor has SSE2 (every x86-64 does), then the few
// pixels left over one at a time.
void Trans32(BITMAP* bmp, int x1, int y1, int x2, int y2, uint32_t colour, uint32_t fact)
{
    const uint32_t inverse = 256 - fact;
    uint32_t outer;
    uint32_t middle;
    SplitTerms(colour, fact, false, outer, middle);
#if defined(__SSE2__)
    // Each channel widened to 16 bits: colour * fact + dest * (256 - fact) stays below 65536.
    const short c0 = short((colour & 255) * fact);
    const short c1 = short(((colour >> 8) & 255) * fact);
    const short c2 = short(((colour >> 16) & 255) * fact);
    const __m128i colourTerm = _mm_set_epi16(0, c2, c1, c0, 0, c2, c1, c0);
    const __m128i inverseTerm = _mm_set1_epi16(short(inverse));
    const __m128i zero = _mm_setzero_si128();
    const __m128i topBytes = _mm_set1_epi32(int(0xFF000000u));
#endif
    for (int y = y1; y <= y2; ++y) {
        uint32_t* p = reinterpret_cast<uint32_t*>(bmp->line[y]) + x1;
        int n = x2 - x1 + 1;
#if defined(__SSE2__)
        for (; n >= 4; n -= 4, p += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i low = _mm_unpacklo_epi8(d, zero);
            __m128i high = _mm_unpackhi_epi8(d, zero);
            low = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(low, inverseTerm), colourTerm), 8);
            high = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(high, inverseTerm), colourTerm), 8);
            const __m128i mixed = _mm_andnot_si128(topBytes, _mm_packus_epi16(low, high));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_or_si128(mixed, _mm_and_si128(d, topBytes)));
        }
#endif
        for (; n > 0; --n, ++p)
            *p = Trans32Pixel(*p, outer, middle, inverse);
    }
}

void Add32(BITMAP* bmp, int x1, int y1, int x2, int y2, uint32_t colour, uint32_t fact)
{
    uint32_t outer;
    uint32_t middle;
    SplitTerms(colour, fact, true, outer, middle);
#if defined(__SSE2__)
    // A saturating byte add does the whole blend; the top byte gets nothing added.
    const __m128i added = _mm_set1_epi32(int(outer | middle));
#endif
    for (int y = y1; y <= y2; ++y) {
        uint32_t* p = reinterpret_cast<uint32_t*>(bmp->line[y]) + x1;
        int n = x2 - x1 + 1;
#if defined(__SSE2__)
        for (; n >= 4; n -= 4, p += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_adds_epu8(d, added));
        }
#endif
        for (; n > 0; --n, ++p)
            *p = Add32Pixel(*p, outer, middle);
    }
}

// Any other bitmap goes through the library's pixel calls, on the 0 to 255 channel scale.
template <class TBlend>
void FillSlow(BITMAP* bmp, int x1, int y1, int x2, int y2, int colour, uint32_t fact)
{
    const SChannels channels(bitmap_color_depth(bmp), colour);
    const auto blend = [fact](uint32_t c, uint32_t d) { return TBlend::Apply(c, d, fact, 255); };
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            channels.MixInto(bmp, x, y, blend);
}

// Puts the corners in order, clips, and hands the rectangle to the routine for the bitmap's depth.
template <class TBlend>
void BlendRect(BITMAP* bmp, int x1, int y1, int x2, int y2, int colour, int fact,
               void (*fill32)(BITMAP*, int, int, int, int, uint32_t, uint32_t))
{
    if (!bmp)
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (!ClipToBitmap(bmp, x1, y1, x2, y2))
        return;
    // Factors outside 0 to 255 would carry one channel's result into the next.
    const uint32_t f = uint32_t(std::clamp(fact, 0, 255));
    if (!HasDirectPixels(bmp)) {
        FillSlow<TBlend>(bmp, x1, y1, x2, y2, colour, f);
        return;
    }
    switch (bitmap_color_depth(bmp)) {
    case 15:
    case 16:
        Fill16<TBlend>(bmp, x1, y1, x2, y2, uint32_t(colour), f);
        break;
    case 24:
        Fill24<TBlend>(bmp, x1, y1, x2, y2, uint32_t(colour), f);
        break;
    default:
        fill32(bmp, x1, y1, x2, y2, uint32_t(colour), f);
        break;
    }
}

}  // namespace

void BlendRectTrans(BITMAP* bmp, int x1, int y1, int x2, int y2, int colour, int fact)
{
    BlendRect<STrans>(bmp, x1, y1, x2, y2, colour, fact, Trans32);
}

void BlendRectAdd(BITMAP* bmp, int x1, int y1, int x2, int y2, int colour, int fact)
{
    BlendRect<SAdd>(bmp, x1, y1, x2, y2, colour, fact, Add32);
}
