#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>

#include "platform/scale.h"
#include "support/headless.h"

namespace {

// ---------------------------------------------------------------------------------------------------------------
// The window's size

TEST(WindowScaleTest, LargestWholeFactorWithinNinetyPercentOfTheDesktop)
{
    struct SCase {
        int w, h, expected;
    };
    const SCase cases[] = {
        // Common desktops.
        {1920, 1080, 1}, {2560, 1600, 2}, {3840, 2160, 3}, {2560, 1440, 2}, {1920, 1200, 1},
        {5120, 2880, 4}, {7680, 4320, 6},
        // The height decides on a wide desktop, the width on a tall one.
        {10000, 1400, 2}, {1800, 10000, 2},
        // Right at 90%: 2400 by 1800 is 90% of 2666.7 by 2000, so one pixel less in either way is one step less.
        {2667, 2000, 3}, {2666, 2000, 2}, {2667, 1999, 2},
        // Smaller than the game: still the game's own size.
        {800, 600, 1}, {640, 480, 1}, {1, 1, 1},
        // Unknown.
        {0, 0, 1}, {0, 1080, 1}, {1920, 0, 1}, {-1, -1, 1}, {-3840, 2160, 1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(WindowScale(c.w, c.h), c.expected) << c.w << " by " << c.h;
}

// F11 steps up through the factors that fit and then back to 1.
TEST(NextWindowFactorTest, StepsUpToTheLargestThenBackToOne)
{
    struct SCase {
        int k, largest, next;
    };
    const SCase cases[] = {
        {1, 1, 1}, {1, 2, 2}, {2, 2, 1}, {1, 3, 2}, {2, 3, 3}, {3, 3, 1},
        // A window larger than the desktop now allows (the desktop changed): back to 1.
        {3, 2, 1}, {2, 1, 1},
        // Nonsense in, the game's own size out.
        {0, 3, 1}, {-1, 3, 1}, {1, 0, 1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(NextWindowFactor(c.k, c.largest), c.next) << c.k << " of " << c.largest;
}

// Without a window system the library cannot say how large the desktop is: the game's own size.
TEST(DesktopWindowScaleTest, AnUnknownDesktopGivesTheGamesOwnSize)
{
    ASSERT_TRUE(EnsureHeadless());
    EXPECT_EQ(DesktopWindowScale(), 1);
}

// ---------------------------------------------------------------------------------------------------------------
// The pointer's way back

TEST(GameCoordTest, RoundsDownToThePixelWhoseSquareHoldsThePoint)
{
    struct SCase {
        int window, k, expected;
    };
    const SCase cases[] = {
        {0, 2, 0},    {1, 2, 0},    {2, 2, 1},      {3, 2, 1},  {1599, 2, 799}, {1600, 2, 800},
        {5, 3, 1},    {6, 3, 2},    {2399, 3, 799}, {7, 1, 7},  {-1, 1, -1},
        // Left of or above the window.
        {-1, 2, -1},  {-2, 2, -1},  {-3, 2, -2},    {-1, 3, -1}, {-4, 3, -2},
        // No factor below 1.
        {5, 0, 5},    {5, -2, 5},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(GameCoord(c.window, c.k), c.expected) << c.window << " at " << c.k << "x";
}

TEST(GameCoordTest, EveryPointOfAnEnlargedPixelMapsBackToIt)
{
    for (int k = 1; k <= 4; ++k)
        for (int game = -3; game <= GAME_WIDTH + 3; ++game)
            for (int i = 0; i < k; ++i)
                ASSERT_EQ(GameCoord(game * k + i, k), game)
                    << "pixel " << game << " offset " << i << " at " << k << "x";
}

// ---------------------------------------------------------------------------------------------------------------
// The enlarged copy

// The largest pixel value at a depth, so test patterns use every bit a pixel holds.
int PixelMask(int depth)
{
    switch (depth) {
    case 8:
        return 0xFF;
    case 15:
        return 0x7FFF;
    case 16:
        return 0xFFFF;
    case 24:
        return 0xFFFFFF;
    default:
        return 0x7FFFFFFF;
    }
}

// Neighbouring pixels all differ, so a square taken from the wrong source pixel shows.
void FillDistinct(BITMAP* bmp, unsigned seed)
{
    const int mask = PixelMask(bitmap_color_depth(bmp));
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x)
            putpixel(bmp, x, y, int((unsigned(x) * 2654435761u ^ unsigned(y) * 40503u ^ seed) & unsigned(mask)));
}

// Where `dst` first differs from `src` enlarged k times inside the rectangle (x1, y1)-(x2, y2), inclusive, and
// from `untouched` outside it; empty when it does not.
std::string FirstWrongPixel(BITMAP* src, BITMAP* dst, BITMAP* untouched, int k, int x1, int y1, int x2, int y2)
{
    for (int y = 0; y < dst->h; ++y)
        for (int x = 0; x < dst->w; ++x) {
            const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
            const int expected = inside ? getpixel(src, x / k, y / k) : getpixel(untouched, x, y);
            const int actual = getpixel(dst, x, y);
            if (actual != expected) {
                std::ostringstream out;
                out << "at (" << x << ", " << y << ") expected " << std::hex << expected << " got " << actual
                    << (inside ? " inside" : " outside");
                return out.str();
            }
        }
    return "";
}

class ScaleBlitTest : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureHeadless());
        src = create_bitmap_ex(Depth(), 37, 23);
        FillDistinct(src, 0x5A5A5A);
        // Larger than the enlarged source on both sides, so that a copy reaching too far shows.
        dst = create_bitmap_ex(Depth(), 37 * K() + 11, 23 * K() + 7);
        FillDistinct(dst, 0x13579B);
        before = create_bitmap_ex(Depth(), dst->w, dst->h);
        blit(dst, before, 0, 0, 0, 0, dst->w, dst->h);
    }
    void TearDown() override
    {
        for (BITMAP* b : {src, dst, before})
            if (b)
                destroy_bitmap(b);
    }

    int Depth() const { return std::get<0>(GetParam()); }
    int K() const { return std::get<1>(GetParam()); }

    BITMAP* src = nullptr;
    BITMAP* dst = nullptr;
    BITMAP* before = nullptr;
};

TEST_P(ScaleBlitTest, EachPixelBecomesASquare)
{
    ScaleBlit(src, dst, K());
    EXPECT_EQ(FirstWrongPixel(src, dst, before, K(), 0, 0, 37 * K() - 1, 23 * K() - 1), "");
}

TEST_P(ScaleBlitTest, StaysInsideTheClipRectangle)
{
    struct SCase {
        int x1, y1, x2, y2;
    };
    // Edges that cut squares, a single pixel, a rectangle reaching past the copy, and one outside it.
    const SCase cases[] = {{5, 4, 20, 17}, {1, 1, 1, 1}, {13, 2, dst->w - 1, dst->h - 1}, {0, 0, 0, dst->h - 1}};
    for (const SCase& c : cases) {
        blit(before, dst, 0, 0, 0, 0, dst->w, dst->h);
        set_clip_rect(dst, c.x1, c.y1, c.x2, c.y2);
        ScaleBlit(src, dst, K());
        set_clip_rect(dst, 0, 0, dst->w - 1, dst->h - 1);
        EXPECT_EQ(FirstWrongPixel(src, dst, before, K(), c.x1, c.y1, std::min(c.x2, 37 * K() - 1),
                                  std::min(c.y2, 23 * K() - 1)),
                  "")
            << "clip (" << c.x1 << ", " << c.y1 << ") (" << c.x2 << ", " << c.y2 << ")";
    }
    blit(before, dst, 0, 0, 0, 0, dst->w, dst->h);
    set_clip_rect(dst, 40 * K(), 0, 41 * K(), 5);
    ScaleBlit(src, dst, K());
    set_clip_rect(dst, 0, 0, dst->w - 1, dst->h - 1);
    EXPECT_EQ(FirstWrongPixel(src, dst, before, K(), 1, 1, 0, 0), "") << "clip right of the copy";
}

TEST_P(ScaleBlitTest, WithClippingOffStaysInsideASmallerDestination)
{
    // A sub-bitmap shares its parent's pixels: anything written past its edges would show in the parent.
    BITMAP* part = create_sub_bitmap(dst, 3, 2, 25, 19);
    set_clip_state(part, FALSE);
    ScaleBlit(src, part, K());
    destroy_bitmap(part);
    for (int y = 0; y < dst->h; ++y)
        for (int x = 0; x < dst->w; ++x) {
            const bool inside = x >= 3 && x < 28 && y >= 2 && y < 21;
            const int expected = inside ? getpixel(src, (x - 3) / K(), (y - 2) / K()) : getpixel(before, x, y);
            ASSERT_EQ(getpixel(dst, x, y), expected) << "at (" << x << ", " << y << ")";
        }
}

std::string DepthAndFactorName(const ::testing::TestParamInfo<std::tuple<int, int>>& info)
{
    return std::to_string(std::get<0>(info.param)) + "bpp" + std::to_string(std::get<1>(info.param)) + "x";
}

// 2 and 3 are the factors of today's desktops; 1 is the plain copy and 4 and 5 go the general way.
INSTANTIATE_TEST_SUITE_P(ScaleDepths, ScaleBlitTest,
                         ::testing::Combine(::testing::Values(8, 15, 16, 24, 32), ::testing::Values(1, 2, 3, 4, 5)),
                         DepthAndFactorName);

TEST(ScaleBlitConversionTest, ASourceOfAnotherDepthIsConvertedFirst)
{
    ASSERT_TRUE(EnsureHeadless());
    BITMAP* src = create_bitmap_ex(32, 20, 10);
    for (int y = 0; y < src->h; ++y)
        for (int x = 0; x < src->w; ++x)
            putpixel(src, x, y, makecol32(x * 12, y * 25, (x * y) % 256));
    for (int depth : {16, 24}) {
        // The library's own conversion is the reference for the colours; the enlargement is what is checked.
        BITMAP* converted = create_bitmap_ex(depth, src->w, src->h);
        blit(src, converted, 0, 0, 0, 0, src->w, src->h);
        BITMAP* dst = create_bitmap_ex(depth, 40, 20);
        clear_to_color(dst, 0);
        ScaleBlit(src, dst, 2);
        for (int y = 0; y < dst->h; ++y)
            for (int x = 0; x < dst->w; ++x)
                ASSERT_EQ(getpixel(dst, x, y), getpixel(converted, x / 2, y / 2))
                    << depth << " bpp at (" << x << ", " << y << ")";
        destroy_bitmap(dst);
        destroy_bitmap(converted);
    }
    destroy_bitmap(src);
}

TEST(ScaleBlitConversionTest, FactorsBelowOneAreAPlainCopy)
{
    ASSERT_TRUE(EnsureHeadless());
    BITMAP* src = create_bitmap_ex(32, 8, 6);
    FillDistinct(src, 77);
    for (int k : {0, -2}) {
        BITMAP* dst = create_bitmap_ex(32, 16, 12);
        clear_to_color(dst, 0);
        ScaleBlit(src, dst, k);
        for (int y = 0; y < dst->h; ++y)
            for (int x = 0; x < dst->w; ++x)
                ASSERT_EQ(getpixel(dst, x, y), x < 8 && y < 6 ? getpixel(src, x, y) : 0)
                    << "factor " << k << " at (" << x << ", " << y << ")";
        destroy_bitmap(dst);
    }
    destroy_bitmap(src);
}

}  // namespace
