/*
 * Checks BlendRectTrans and BlendRectAdd against a pixel-by-pixel reference built from getpixel,
 * Channel and putpixel, at 15, 16, 24 and 32 bits per pixel, with 8 bpp checked on its own. Each
 * test copies a filled bitmap, runs the reference on the copy and the real blend on the original,
 * then expects FirstDifference to return an empty string. The cases cover many colour and factor
 * pairs, factor zero, corners given in either order, the clip rectangle, a sub-bitmap with
 * clipping off, factors outside 0 to 255, and per-channel saturation of the additive blend.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "platform/blend.h"
#include "platform/pixel_check.h"
#include "support/headless.h"

namespace {

enum EBlend { Trans, Add };

// The blends as the game relies on them, computed here on each channel at the depth's own precision.
int ExpectedChannel(EBlend blend, int colour, int dest, int fact, int max)
{
    // Trans mixes by fact/256, so fact 255 is not a full cover: colour 255 over dest 0 gives
    // 65025/256 = 254. Add stops at max: with max 31, dest 20 plus colour 31 at fact 255 gives 20
    // + 7905/256 = 20 + 30 = 50, which is cut to 31.
    if (blend == Trans)
        return (colour * fact + dest * (256 - fact)) / 256;
    return std::min(max, dest + colour * fact / 256);
}

void ReferenceRect(BITMAP* bmp, EBlend blend, int x1, int y1, int x2, int y2, int colour, int fact)
{
    const int depth = bitmap_color_depth(bmp);
    // Both corners are inclusive (<=), and callers pass them already ordered.
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            const int dest = getpixel(bmp, x, y);
            int channel[3];
            for (int k = 0; k < 3; ++k)
                channel[k] = ExpectedChannel(blend, Channel(depth, colour, k), Channel(depth, dest, k), fact,
                                             ChannelMax(depth, k));
            putpixel(bmp, x, y, FromChannels(depth, channel));
        }
    }
}

void BlendRect(BITMAP* bmp, EBlend blend, int x1, int y1, int x2, int y2, int colour, int fact)
{
    // Each test runs through this dispatch once for each of the two blends.
    if (blend == Trans)
        BlendRectTrans(bmp, x1, y1, x2, y2, colour, fact);
    else
        BlendRectAdd(bmp, x1, y1, x2, y2, colour, fact);
}

class BlendTest : public ::testing::TestWithParam<std::tuple<int, EBlend>> {
protected:
    void SetUp() override
    {
        // A fatal failure here ends the test before any bitmap is made or used.
        ASSERT_TRUE(EnsureHeadless());
        bmp = create_bitmap_ex(Depth(), 40, 30);
        FillPattern(bmp, 7);
    }
    void TearDown() override { destroy_bitmap(bmp); }

    int Depth() const { return std::get<0>(GetParam()); }
    EBlend Blend() const { return std::get<1>(GetParam()); }
    int Colour(int r, int g, int b) const { return makecol_depth(Depth(), r, g, b); }

    BITMAP* bmp = nullptr;
};

TEST_P(BlendTest, MatchesFormulaForEveryFactorAndColour)
{
    struct SCase {
        int r, g, b, fact;
    };
    // Black and white pin both ends of the colour range, and factors 0, 1, 128, 254 and 255 cover
    // both ends and the middle of the factor range.
    const SCase cases[] = {
        {255, 255, 255, 0},   {255, 255, 255, 255}, {255, 255, 255, 50}, {255, 255, 255, 100},
        {0, 0, 0, 100},       {0, 0, 0, 255},       {200, 100, 50, 1},   {200, 100, 50, 128},
        {17, 240, 129, 77},   {255, 0, 255, 200},   {128, 128, 128, 254},
    };
    for (const SCase& c : cases) {
        // The bitmap is refilled for every case, so one case's result never becomes the next
        // case's destination.
        FillPattern(bmp, 11);
        BITMAP* expected = CopyOf(bmp);
        const int colour = Colour(c.r, c.g, c.b);
        ReferenceRect(expected, Blend(), 3, 2, 35, 27, colour, c.fact);
        BlendRect(bmp, Blend(), 3, 2, 35, 27, colour, c.fact);
        EXPECT_EQ(FirstDifference(expected, bmp), "")
            << "colour (" << c.r << ", " << c.g << ", " << c.b << ") fact " << c.fact;
        destroy_bitmap(expected);
    }
}

TEST_P(BlendTest, FactorZeroLeavesTheBitmapAlone)
{
    BITMAP* before = CopyOf(bmp);
    // Factor 0 must leave every pixel as it was: Trans gives (0 + dest * 256) / 256 = dest, and
    // Add gives dest + 0.
    BlendRect(bmp, Blend(), 0, 0, 39, 29, Colour(255, 255, 255), 0);
    EXPECT_EQ(FirstDifference(before, bmp), "");
    destroy_bitmap(before);
}

TEST_P(BlendTest, CornersAreInclusiveAndMayComeInEitherOrder)
{
    struct SCase {
        int x1, y1, x2, y2;
    };
    // One pixel, a thin column, a block, and the same block given from its other corners.
    const SCase cases[] = {{5, 6, 5, 6}, {10, 0, 10, 29}, {2, 3, 9, 12}, {9, 12, 2, 3}, {9, 3, 2, 12}};
    for (const SCase& c : cases) {
        clear_to_color(bmp, Colour(0, 0, 0));
        BITMAP* expected = CopyOf(bmp);
        const int white = Colour(255, 255, 255);
        // The reference gets the corners sorted, so a swapped pair must produce the same pixels:
        // {9, 3, 2, 12} covers x 2 to 9 and y 3 to 12.
        ReferenceRect(expected, Blend(), std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2),
                      std::max(c.y1, c.y2), white, 200);
        BlendRect(bmp, Blend(), c.x1, c.y1, c.x2, c.y2, white, 200);
        EXPECT_EQ(FirstDifference(expected, bmp), "")
            << "corners (" << c.x1 << ", " << c.y1 << ") (" << c.x2 << ", " << c.y2 << ")";
        destroy_bitmap(expected);
    }
}

TEST_P(BlendTest, StaysInsideTheClipRectangle)
{
    set_clip_rect(bmp, 10, 8, 25, 20);
    BITMAP* expected = CopyOf(bmp);
    const int colour = Colour(250, 120, 30);
    // Only x 10 to 25 and y 8 to 20 may change, so the reference works on exactly that area.
    ReferenceRect(expected, Blend(), 10, 8, 25, 20, colour, 150);
    // Far larger than the clip rectangle and reaching past every edge of the bitmap.
    BlendRect(bmp, Blend(), -50, -40, 500, 300, colour, 150);
    EXPECT_EQ(FirstDifference(expected, bmp), "");
    destroy_bitmap(expected);
}

TEST_P(BlendTest, RectanglesOutsideTheClipChangeNothing)
{
    set_clip_rect(bmp, 10, 8, 25, 20);
    BITMAP* before = CopyOf(bmp);
    const int colour = Colour(255, 255, 255);
    BlendRect(bmp, Blend(), 0, 0, 9, 29, colour, 200);    // left of it
    BlendRect(bmp, Blend(), 26, 0, 39, 29, colour, 200);  // right of it
    BlendRect(bmp, Blend(), 0, 21, 39, 29, colour, 200);  // below it
    BlendRect(bmp, Blend(), -90, -90, -1, -1, colour, 200);
    EXPECT_EQ(FirstDifference(before, bmp), "");
    destroy_bitmap(before);
}

TEST_P(BlendTest, WithClippingOffStaysInsideTheBitmap)
{
    // A sub-bitmap shares its parent's pixels: anything written past its edges would show in the parent.
    BITMAP* part = create_sub_bitmap(bmp, 10, 5, 15, 12);
    // With clipping off, only the sub-bitmap's own 15 by 12 pixels may change, which is x 10 to 24
    // and y 5 to 16 in the parent.
    set_clip_state(part, FALSE);
    BITMAP* expected = CopyOf(bmp);
    const int colour = Colour(255, 255, 255);
    ReferenceRect(expected, Blend(), 10, 5, 24, 16, colour, 180);
    BlendRect(part, Blend(), -20, -20, 100, 100, colour, 180);
    // The comparison is made on the parent, so it also catches writes that land outside the
    // sub-bitmap.
    EXPECT_EQ(FirstDifference(expected, bmp), "");
    destroy_bitmap(expected);
    destroy_bitmap(part);
}

TEST_P(BlendTest, FactorsOutsideTheRangeActAsTheNearestEnd)
{
    const int colour = Colour(255, 200, 100);
    BITMAP* high = CopyOf(bmp);
    BITMAP* low = CopyOf(bmp);
    BITMAP* expectedHigh = CopyOf(bmp);
    BITMAP* expectedLow = CopyOf(bmp);
    // Both sides use the real blend, so this checks only that 400 acts as 255 and -30 acts as 0,
    // not the formula itself.
    BlendRect(high, Blend(), 0, 0, 39, 29, colour, 400);
    BlendRect(low, Blend(), 0, 0, 39, 29, colour, -30);
    BlendRect(expectedHigh, Blend(), 0, 0, 39, 29, colour, 255);
    BlendRect(expectedLow, Blend(), 0, 0, 39, 29, colour, 0);
    EXPECT_EQ(FirstDifference(expectedHigh, high), "");
    EXPECT_EQ(FirstDifference(expectedLow, low), "");
    for (BITMAP* b : {high, low, expectedHigh, expectedLow})
        destroy_bitmap(b);
}

std::string DepthAndBlendName(const ::testing::TestParamInfo<std::tuple<int, EBlend>>& info)
{
    // This yields names such as "16bppAdd".
    return std::to_string(std::get<0>(info.param)) + "bpp" + (std::get<1>(info.param) == Trans ? "Trans" : "Add");
}

INSTANTIATE_TEST_SUITE_P(BlendDepths, BlendTest,
                         ::testing::Combine(::testing::Values(15, 16, 24, 32), ::testing::Values(Trans, Add)),
                         DepthAndBlendName);

TEST(BlendPalettedTest, TouchesExactlyTheClippedRectangle)
{
    // 8 bpp has no fast path and goes through the library's own pixel calls.
    ASSERT_TRUE(EnsureHeadless());
    BITMAP* bmp = create_bitmap_ex(8, 30, 20);
    clear_to_color(bmp, 0);
    set_clip_rect(bmp, 0, 0, 19, 19);
    // Colour 15 at factor 255 on a cleared bitmap. The rectangle runs past the clip's right edge
    // at 19 and the bitmap's at 29, so only x 5 to 19 and y 4 to 9 may turn nonzero.
    BlendRectAdd(bmp, 5, 4, 40, 9, 15, 255);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool inside = x >= 5 && x <= 19 && y >= 4 && y <= 9;
            EXPECT_EQ(getpixel(bmp, x, y) != 0, inside) << "at " << x << ", " << y;
        }
    destroy_bitmap(bmp);
}

// The additive blend saturates each channel on its own, at the largest value of the depth.
class BlendAddSaturationTest : public ::testing::TestWithParam<int> {};

TEST_P(BlendAddSaturationTest, SaturatesEachChannelSeparately)
{
    ASSERT_TRUE(EnsureHeadless());
    const int depth = GetParam();
    BITMAP* bmp = create_bitmap_ex(depth, 4, 4);
    // With dest (250, 10, 250) and colour (255, 255, 0) at factor 255, red saturates, green gains
    // nearly its full maximum, and blue gains nothing.
    clear_to_color(bmp, makecol_depth(depth, 250, 10, 250));
    BlendRectAdd(bmp, 0, 0, 3, 3, makecol_depth(depth, 255, 255, 0), 255);
    const int p = getpixel(bmp, 2, 2);
    EXPECT_EQ(Channel(depth, p, 0), ChannelMax(depth, 0));  // 250 + 254 would overflow
    // Green is worked out as ExpectedChannel would do it: the dest's green plus max * 255 / 256,
    // capped at the depth's maximum.
    EXPECT_EQ(Channel(depth, p, 1), std::min(ChannelMax(depth, 1), Channel(depth, makecol_depth(depth, 0, 10, 0), 1) +
                                                                      ChannelMax(depth, 1) * 255 / 256));
    EXPECT_EQ(Channel(depth, p, 2), Channel(depth, makecol_depth(depth, 0, 0, 250), 2));  // nothing added to blue
    destroy_bitmap(bmp);
}

INSTANTIATE_TEST_SUITE_P(BlendDepths, BlendAddSaturationTest, ::testing::Values(15, 16, 24, 32));

}  // namespace
