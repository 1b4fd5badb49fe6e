/*
 * Tests for the text layer: heights and lengths, loading failures, where capitals sit in the line
 * box, percent signs, centring, glyph renewal after a size change, 8 bpp drawing, and a
 * pixel-exact match with FreeType's own rendering at 15, 16, 24 and 32 bpp in plain and
 * antialiased modes. TextTest loads one layer font and one independent FreeType face once per
 * suite and sets the size to 22 before every test, so a test that changes the size leaves nothing
 * behind. ReferenceDraw redraws text straight from that face, and the pixel_check helpers compare
 * the two results. The last test stops the layer, so it runs in a child process.
 */
#include <gtest/gtest.h>

// FreeType itself, only to render the reference images that the text layer must reproduce.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>

#include "platform/pixel_check.h"
#include "platform/text.h"
#include "support/headless.h"

namespace {

// A fixed system path: the suite setup asserts that both the layer and FreeType can load this
// file, so without it every TextTest fails.
const char* const TestFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The smallest box around every pixel that differs from the background; empty (x1 > x2) when none does.
struct SInk {
    // The starting corners lie beyond any test bitmap, so the first inked pixel replaces them; x2
    // = -1 keeps x1 > x2 when nothing is inked.
    int x1 = 1 << 20, y1 = 1 << 20, x2 = -1, y2 = -1;
    int count = 0;
};

// Scans every pixel of the bitmap, ignoring its clip rectangle.
SInk InkOf(BITMAP* bmp, int background)
{
    SInk ink;
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x)
            if (getpixel(bmp, x, y) != background) {
                ink.x1 = std::min(ink.x1, x);
                ink.y1 = std::min(ink.y1, y);
                ink.x2 = std::max(ink.x2, x);
                ink.y2 = std::max(ink.y2, y);
                ++ink.count;
            }
    return ink;
}

// Draws `text` straight from FreeType the way the text layer promises to: the baseline at y plus the face's
// scaled ascender, pens stepping by the rounded antialiased advances, covered pixels set (plain) or mixed per
// channel as (colour * a + dest * (255 - a)) / 255 at the depth's own precision (antialiased).
void ReferenceDraw(BITMAP* bmp, FT_Face face, int size, int x, int y, int colour, const std::string& text,
                   bool antialiased)
{
    const int depth = bitmap_color_depth(bmp);
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
    // FT_MulFix scales the ascender to 26.6 fixed point and +32 >> 6 rounds it to whole pixels: a
    // scaled ascender of 1000 gives (1000 + 32) >> 6 = 16, so with y = 9 the baseline is row 25.
    const int baseline = y + int((FT_MulFix(face->ascender, face->size->metrics.y_scale) + 32) >> 6);
    int pen = x;
    for (const char c : text) {
        const FT_ULong code = static_cast<unsigned char>(c);
        // The first load is always the normal target, so the pen steps by the antialiased advance
        // in plain mode too.
        ASSERT_EQ(FT_Load_Char(face, code, FT_LOAD_TARGET_NORMAL), 0);
        const int advance = int((face->glyph->advance.x + 32) >> 6);
        ASSERT_EQ(FT_Load_Char(face, code, antialiased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO), 0);
        ASSERT_EQ(FT_Render_Glyph(face->glyph, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO), 0);
        const FT_Bitmap& glyph = face->glyph->bitmap;
        for (int row = 0; row < int(glyph.rows); ++row) {
            for (int col = 0; col < int(glyph.width); ++col) {
                const unsigned char* line = glyph.buffer + row * glyph.pitch;
                // A mono bitmap packs eight pixels per byte, highest bit first: column 10 reads
                // byte 1, bit 7 - 2 = 5, and a covered pixel counts as full coverage 255.
                const int a = antialiased ? line[col] : ((line[col / 8] >> (7 - col % 8)) & 1) * 255;
                const int px = pen + face->glyph->bitmap_left + col;
                const int py = baseline - face->glyph->bitmap_top + row;
                // Only the bitmap's edges limit the drawing here; the clip rectangle is not
                // consulted.
                if (a == 0 || px < 0 || py < 0 || px >= bmp->w || py >= bmp->h)
                    continue;
                const int dest = getpixel(bmp, px, py);
                int channel[3];
                for (int k = 0; k < 3; ++k)
                    channel[k] = (Channel(depth, colour, k) * a + Channel(depth, dest, k) * (255 - a)) / 255;
                putpixel(bmp, px, py, FromChannels(depth, channel));
            }
        }
        pen += advance;
    }
}

// The font, FreeType library and face are static, made once for the whole suite and shared by
// every test and by TextDepthTest.
class TextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(EnsureHeadless());
        // The layer must be started before any font can be loaded.
        ASSERT_TRUE(TextInit());
        font = TextLoadFont(TestFontPath);
        ASSERT_NE(font, nullptr);
        ASSERT_EQ(FT_Init_FreeType(&library), 0);
        // The reference face comes from FreeType directly, not from the layer, so the expectations
        // never pass through the code under test.
        ASSERT_EQ(FT_New_Face(library, TestFontPath, 0, &face), 0);
    }
    static void TearDownTestSuite()
    {
        // Only the suite's own font and FreeType objects are released; the layer itself stays
        // running.
        TextDestroyFont(font);
        font = nullptr;
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    void SetUp() override
    {
        // Each test stops here when the suite setup could not load the font.
        ASSERT_NE(font, nullptr);
        // Tests change the size freely; this reset makes 22 the starting size of each one.
        TextSetSize(font, 22);
    }

    static CTextFont* font;
    static FT_Library library;
    static FT_Face face;
};

CTextFont* TextTest::font = nullptr;
FT_Library TextTest::library = nullptr;
FT_Face TextTest::face = nullptr;

TEST_F(TextTest, HeightIsTheSizeSet)
{
    // Sizes are set out of order, and the height must follow each one exactly.
    for (int size : {22, 12, 14, 16}) {
        TextSetSize(font, size);
        EXPECT_EQ(TextHeight(font), size);
    }
}

TEST_F(TextTest, LengthAddsUpTheCharacters)
{
    EXPECT_EQ(TextLength(font, ""), 0);
    EXPECT_GT(TextLength(font, "i"), 0);
    EXPECT_LT(TextLength(font, "W"), TextLength(font, "WW"));
    EXPECT_LT(TextLength(font, "Gold: 5"), TextLength(font, "Gold: 500"));
    // Lengths are whole-character advances, so a format-looking text measures as its own characters.
    EXPECT_EQ(TextLength(font, "%d"), TextLength(font, "%") + TextLength(font, "d"));
    EXPECT_EQ(TextLength(font, "Harpoons: %s"), TextLength(font, "Harpoons: ") + TextLength(font, "%s"));
}

TEST_F(TextTest, LengthFollowsTheSize)
{
    TextSetSize(font, 12);
    const int small = TextLength(font, "Small fish: 12");
    TextSetSize(font, 22);
    const int large = TextLength(font, "Small fish: 12");
    EXPECT_LT(small, large);
    // The ratio 22 / 12 is about 1.83; whole-pixel advances per character let it drift a little,
    // hence the 0.25 margin.
    EXPECT_NEAR(double(large) / small, 22.0 / 12.0, 0.25);
}

TEST_F(TextTest, LoadingFailsForMissingOrForeignFiles)
{
    // A missing file, a file that is no font and a null path each give null.
    EXPECT_EQ(TextLoadFont("data/no-such-font.ttf"), nullptr);
    EXPECT_EQ(TextLoadFont("CMakeLists.txt"), nullptr);
    EXPECT_EQ(TextLoadFont(nullptr), nullptr);
}

TEST_F(TextTest, AFontWithoutASizeMeasuresAndDrawsNothing)
{
    CTextFont* fresh = TextLoadFont(TestFontPath);
    ASSERT_NE(fresh, nullptr);
    // A loaded font that was never sized reports height and length 0.
    EXPECT_EQ(TextHeight(fresh), 0);
    EXPECT_EQ(TextLength(fresh, "Gold"), 0);
    BITMAP* bmp = create_bitmap_ex(32, 40, 30);
    clear_to_color(bmp, 0);
    TextDraw(bmp, fresh, 2, 2, makecol32(255, 255, 255), "Gold", true);
    EXPECT_EQ(InkOf(bmp, 0).count, 0);
    // Once sized it works like any other font.
    TextSetSize(fresh, 16);
    TextDraw(bmp, fresh, 2, 2, makecol32(255, 255, 255), "Gold", true);
    EXPECT_GT(InkOf(bmp, 0).count, 0);
    destroy_bitmap(bmp);
    TextDestroyFont(fresh);
}

TEST_F(TextTest, CapitalsFillTheLineBoxFromItsTop)
{
    for (int size : {12, 14, 16, 22}) {
        TextSetSize(font, size);
        BITMAP* bmp = create_bitmap_ex(32, 80, 60);
        clear_to_color(bmp, 0);
        TextDraw(bmp, font, 10, 20, makecol32(255, 255, 255), "HE", true);
        const SInk ink = InkOf(bmp, 0);
        // The ink must stay in rows y to y + size - 1: at size 12 drawn at y = 20 that is rows 20
        // to 31.
        EXPECT_GE(ink.y1, 20) << "size " << size;
        EXPECT_LT(ink.y2, 20 + size) << "size " << size;
        // Capitals stand on the baseline and reach well up into the box.
        EXPECT_GE(ink.y2 - ink.y1 + 1, size / 2) << "size " << size;
        destroy_bitmap(bmp);
    }
}

TEST_F(TextTest, EmptyTextDrawsNothing)
{
    BITMAP* bmp = create_bitmap_ex(32, 20, 20);
    clear_to_color(bmp, 0);
    TextDraw(bmp, font, 2, 2, makecol32(255, 255, 255), "", true);
    // Both the left-aligned and the centred call, and both modes, must draw nothing for empty
    // text.
    TextDrawCentre(bmp, font, 10, 2, makecol32(255, 255, 255), "", false);
    EXPECT_EQ(InkOf(bmp, 0).count, 0);
    destroy_bitmap(bmp);
}

TEST_F(TextTest, PercentSignsAreDrawnAsThemselves)
{
    // A format-looking text must come out as its own characters, one after another.
    const std::string text = "%d%s 100%";
    BITMAP* whole = create_bitmap_ex(32, 200, 40);
    BITMAP* pieces = create_bitmap_ex(32, 200, 40);
    clear_to_color(whole, 0);
    clear_to_color(pieces, 0);
    const int white = makecol32(255, 255, 255);
    // Plain mode sets covered pixels to the colour outright, so where neighbours overlap the
    // result does not depend on which call drew them.
    TextDraw(whole, font, 4, 5, white, text, false);
    int x = 4;
    for (const char c : text) {
        const std::string one(1, c);
        TextDraw(pieces, font, x, 5, white, one, false);
        // Each piece starts where the previous piece's length ends, the same stepping the whole
        // text must use.
        x += TextLength(font, one);
    }
    EXPECT_EQ(FirstDifference(pieces, whole), "");
    EXPECT_GT(InkOf(whole, 0).count, 0);
    destroy_bitmap(whole);
    destroy_bitmap(pieces);
}

TEST_F(TextTest, CentredTextIsTheSameTextMovedLeftByHalfItsLength)
{
    const std::string text = "End Turn";
    BITMAP* centred = create_bitmap_ex(32, 200, 40);
    BITMAP* left = create_bitmap_ex(32, 200, 40);
    clear_to_color(centred, 0);
    clear_to_color(left, 0);
    const int white = makecol32(255, 255, 255);
    TextDrawCentre(centred, font, 100, 5, white, text, true);
    // The halving truncates: a length of 85 puts the text at 100 - 42 = 58, and the centred call
    // must round the same way.
    TextDraw(left, font, 100 - TextLength(font, text) / 2, 5, white, text, true);
    EXPECT_EQ(FirstDifference(left, centred), "");
    // And the ink itself sits around the centre.
    const SInk ink = InkOf(centred, 0);
    // The ink box differs from the advance box by side bearings, hence a few pixels of tolerance.
    EXPECT_NEAR((ink.x1 + ink.x2) / 2.0, 100.0, 3.0);
    destroy_bitmap(centred);
    destroy_bitmap(left);
}

TEST_F(TextTest, ChangingTheSizeReplacesTheCachedGlyphs)
{
    BITMAP* first = create_bitmap_ex(32, 120, 40);
    BITMAP* again = create_bitmap_ex(32, 120, 40);
    BITMAP* small = create_bitmap_ex(32, 120, 40);
    for (BITMAP* b : {first, again, small})
        clear_to_color(b, 0);
    const int white = makecol32(255, 255, 255);
    TextDraw(first, font, 2, 2, white, "Whale", true);
    // Drawing at 12 in between means a stale cache would show either in the small drawing or in
    // the second drawing at 22.
    TextSetSize(font, 12);
    TextDraw(small, font, 2, 2, white, "Whale", true);
    TextSetSize(font, 22);
    TextDraw(again, font, 2, 2, white, "Whale", true);
    EXPECT_EQ(FirstDifference(first, again), "");
    const SInk large = InkOf(first, 0);
    const SInk little = InkOf(small, 0);
    EXPECT_LT(little.x2 - little.x1, large.x2 - large.x1);
    EXPECT_LT(little.y2 - little.y1, large.y2 - large.y1);
    for (BITMAP* b : {first, again, small})
        destroy_bitmap(b);
}

TEST_F(TextTest, PalettedBitmapsGetTheSameShapes)
{
    // 8 bpp has no fast path and goes through the library's own pixel calls; the letters land in the same places.
    BITMAP* paletted = create_bitmap_ex(8, 120, 40);
    BITMAP* truecolour = create_bitmap_ex(32, 120, 40);
    clear_to_color(paletted, 0);
    clear_to_color(truecolour, 0);
    // Both bitmaps get the same clip rectangle, so everything right of column 60 must stay 0 on
    // each.
    set_clip_rect(paletted, 0, 0, 60, 39);
    set_clip_rect(truecolour, 0, 0, 60, 39);
    TextDraw(paletted, font, 3, 3, 15, "Port 7%", false);
    TextDraw(truecolour, font, 3, 3, makecol32(255, 255, 255), "Port 7%", false);
    int inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool inkHere = getpixel(truecolour, x, y) != 0;
            // Wherever the truecolour drawing left any ink the paletted one must hold 15, and 0
            // elsewhere.
            ASSERT_EQ(getpixel(paletted, x, y), inkHere ? 15 : 0) << "at " << x << ", " << y;
            inked += inkHere;
        }
    EXPECT_GT(inked, 0);
    destroy_bitmap(paletted);
    destroy_bitmap(truecolour);
}

TEST(TextGameFontsTest, EachGameFontFitsItsLineBox)
{
    // The fonts the game ships, at the sizes it loads them: capitals inside the line box, lengths that grow.
    ASSERT_TRUE(EnsureHeadless());
    ASSERT_TRUE(TextInit());
    struct SCase {
        const char* path;
        int size;
    };
    for (const SCase& c : {SCase{"data/serafina.ttf", 22}, SCase{"data/font.ttf", 12}, SCase{"data/font.ttf", 14},
                           SCase{"data/fontb.ttf", 16}}) {
        CTextFont* font = TextLoadFont(c.path);
        // GTEST_SKIP leaves the whole test, so the fonts listed after a missing one go unchecked
        // too.
        if (!font)
            GTEST_SKIP() << c.path << " is not there";
        TextSetSize(font, c.size);
        EXPECT_EQ(TextHeight(font), c.size);
        EXPECT_LT(TextLength(font, "Gold: 5"), TextLength(font, "Gold: 500")) << c.path;
        BITMAP* bmp = create_bitmap_ex(32, 200, 60);
        clear_to_color(bmp, 0);
        TextDraw(bmp, font, 10, 20, makecol32(255, 255, 255), "HARPOON", true);
        const SInk ink = InkOf(bmp, 0);
        EXPECT_GE(ink.y1, 20) << c.path << " at " << c.size;
        EXPECT_LT(ink.y2, 20 + c.size) << c.path << " at " << c.size;
        // Same line-box rules as CapitalsFillTheLineBoxFromItsTop, for the shipped fonts at their
        // own sizes.
        EXPECT_GE(ink.y2 - ink.y1 + 1, c.size / 2) << c.path << " at " << c.size;
        destroy_bitmap(bmp);
        TextDestroyFont(font);
    }
}

// Every depth, both ways of drawing: the same pixels as FreeType's own rendering put in place by hand.
class TextDepthTest : public TextTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    int Depth() const { return std::get<0>(GetParam()); }
    bool Antialiased() const { return std::get<1>(GetParam()); }
    // Background and ink are built with makecol_depth at each depth, so both fit the depth's
    // precision.
    int Background() const { return makecol_depth(Depth(), 40, 90, 200); }
    int Ink() const { return makecol_depth(Depth(), 250, 20, 120); }

    BITMAP* Canvas(int w, int h) const
    {
        BITMAP* bmp = create_bitmap_ex(Depth(), w, h);
        clear_to_color(bmp, Background());
        return bmp;
    }
};

TEST_P(TextDepthTest, MatchesFreeTypesRendering)
{
    // Overlapping neighbours ("AV", "fj") mix over each other; accents and descenders reach out of the box.
    const std::string text = "AV Wafj\xC9g%d";
    // Every size the game uses, each on fresh canvases.
    for (int size : {22, 12, 14, 16}) {
        TextSetSize(font, size);
        BITMAP* actual = Canvas(220, 50);
        BITMAP* expected = Canvas(220, 50);
        TextDraw(actual, font, 6, 9, Ink(), text, Antialiased());
        ReferenceDraw(expected, face, size, 6, 9, Ink(), text, Antialiased());
        EXPECT_EQ(FirstDifference(expected, actual), "") << "size " << size;
        // More than 20 inked pixels, so two blank canvases cannot pass as a match.
        EXPECT_GT(InkOf(actual, Background()).count, 20) << "size " << size;
        destroy_bitmap(actual);
        destroy_bitmap(expected);
    }
}

TEST_P(TextDepthTest, PixelsLieBetweenBackgroundAndInk)
{
    BITMAP* bmp = Canvas(200, 40);
    TextDraw(bmp, font, 3, 3, Ink(), "Fishing report", Antialiased());
    int full = 0;
    int partial = 0;
    for (int y = 0; y < bmp->h; ++y) {
        for (int x = 0; x < bmp->w; ++x) {
            const int p = getpixel(bmp, x, y);
            // Each pixel is background, ink, or for each channel somewhere between the two.
            if (p == Background())
                continue;
            if (p == Ink()) {
                ++full;
                continue;
            }
            ++partial;
            for (int k = 0; k < 3; ++k) {
                const int b = Channel(Depth(), Background(), k);
                const int c = Channel(Depth(), Ink(), k);
                EXPECT_GE(Channel(Depth(), p, k), std::min(b, c)) << "at " << x << ", " << y;
                EXPECT_LE(Channel(Depth(), p, k), std::max(b, c)) << "at " << x << ", " << y;
            }
        }
    }
    EXPECT_GT(full, 0);
    if (Antialiased())
        EXPECT_GT(partial, full / 4) << "antialiased edges should be mixed";
    else
        EXPECT_EQ(partial, 0) << "plain text sets pixels to the ink colour only";
    destroy_bitmap(bmp);
}

TEST_P(TextDepthTest, StaysInsideTheClipRectangle)
{
    const std::string text = "GOLD: 120 Harpoons";
    BITMAP* clipped = Canvas(160, 40);
    BITMAP* whole = Canvas(160, 40);
    // Clip bounds are inclusive: columns 20 to 90 and rows 8 to 18.
    set_clip_rect(clipped, 20, 8, 90, 18);
    // Drawn at y = 0, the line box crosses the clip's top edge and the longer text runs past its
    // right edge.
    TextDraw(clipped, font, 5, 0, Ink(), text, Antialiased());
    TextDraw(whole, font, 5, 0, Ink(), text, Antialiased());
    // Inside the clip rectangle the pixels are those of the unclipped drawing; outside it nothing changed.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 160; ++x) {
            const bool inside = x >= 20 && x <= 90 && y >= 8 && y <= 18;
            const int expected = inside ? getpixel(whole, x, y) : Background();
            ASSERT_EQ(getpixel(clipped, x, y), expected) << "at " << x << ", " << y;
        }
    }
    EXPECT_GT(InkOf(clipped, Background()).count, 0);
    destroy_bitmap(clipped);
    destroy_bitmap(whole);
}

TEST_P(TextDepthTest, TextOverTheEdgesStaysInsideTheBitmap)
{
    // A sub-bitmap with clipping off: anything written past its edges would show in the parent around it.
    BITMAP* parent = Canvas(120, 60);
    // The part covers columns 30 to 69 and rows 20 to 34 of the parent.
    BITMAP* part = create_sub_bitmap(parent, 30, 20, 40, 15);
    set_clip_state(part, FALSE);
    BITMAP* alone = Canvas(40, 15);
    // A negative origin puts the start of the text above and left of the part, and the text runs
    // past its right edge.
    TextDraw(part, font, -12, -6, Ink(), "Whale gold pyjama", Antialiased());
    TextDraw(alone, font, -12, -6, Ink(), "Whale gold pyjama", Antialiased());
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 120; ++x) {
            const bool inside = x >= 30 && x < 70 && y >= 20 && y < 35;
            // Inside the part the parent must match the stand-alone drawing shifted by (30, 20);
            // outside it must stay background.
            const int expected = inside ? getpixel(alone, x - 30, y - 20) : Background();
            ASSERT_EQ(getpixel(parent, x, y), expected) << "at " << x << ", " << y;
        }
    }
    EXPECT_GT(InkOf(alone, Background()).count, 0);
    destroy_bitmap(part);
    destroy_bitmap(parent);
    destroy_bitmap(alone);
}

TEST_P(TextDepthTest, DrawingAgainGivesTheSamePixels)
{
    BITMAP* first = Canvas(200, 30);
    BITMAP* second = Canvas(200, 30);
    TextDraw(first, font, 2, 2, Ink(), "Turn 12 - Gold: 340", Antialiased());
    TextDraw(second, font, 2, 2, Ink(), "Turn 12 - Gold: 340", Antialiased());
    // The first drawing fills the glyph cache and the second reads from it; both must give the
    // same pixels.
    EXPECT_EQ(FirstDifference(first, second), "");
    destroy_bitmap(first);
    destroy_bitmap(second);
}

std::string DepthAndModeName(const ::testing::TestParamInfo<std::tuple<int, bool>>& info)
{
    // Names such as 16bppAntialiased or 32bppPlain.
    return std::to_string(std::get<0>(info.param)) + "bpp" + (std::get<1>(info.param) ? "Antialiased" : "Plain");
}

// Four depths times two modes give eight instances; 8 bpp is left out, as Channel reads no
// palette.
INSTANTIATE_TEST_SUITE_P(TextDepths, TextDepthTest,
                         ::testing::Combine(::testing::Values(15, 16, 24, 32), ::testing::Bool()), DepthAndModeName);

// Stopping the layer while fonts are still loaded must leave them harmless. Run apart, in a child process,
// because the rest of the program keeps the layer running.
TEST(TextLayerTest, StoppingWithFontsLoadedLeavesThemHarmless)
{
    // The threadsafe style starts the test binary again for the child, so the child begins from a
    // fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits 0 only when loading fails while the layer is stopped, a font loaded after a
    // restart measures a positive length, and drawing after the next stop leaves no ink.
    EXPECT_EXIT(
        {
            EnsureHeadless();
            TextExit();
            if (TextLoadFont(TestFontPath) != nullptr)
                std::exit(2);  // nothing can be loaded while the layer is stopped
            TextInit();
            CTextFont* font = TextLoadFont(TestFontPath);
            TextSetSize(font, 16);
            const int length = TextLength(font, "Gold");
            TextExit();
            BITMAP* bmp = create_bitmap_ex(32, 60, 30);
            clear_to_color(bmp, 0);
            TextDraw(bmp, font, 2, 2, makecol32(255, 255, 255), "Gold", true);
            const bool blank = InkOf(bmp, 0).count == 0;
            TextDestroyFont(font);
            destroy_bitmap(bmp);
            std::exit(length > 0 && blank ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
