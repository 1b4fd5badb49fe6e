#include <gtest/gtest.h>

#include "net/session.h"
#include "screens/widgets.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

class ScrollTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ofX = 0;
        ofY = 0;
        ReleaseKeys();
    }
    void TearDown() override { ReleaseKeys(); }

    static void ReleaseKeys()
    {
        for (int k : {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN})
            key[k] = 0;
    }
    static void Hold(std::initializer_list<int> keys)
    {
        ReleaseKeys();
        for (int k : keys)
            key[k] = 1;
    }
    // Runs n ticks and returns how many of them moved the view.
    static int Ticks(int n)
    {
        int moves = 0;
        for (int i = 0; i < n; i++) {
            const int x = ofX, y = ofY;
            Scroll();
            moves += (x != ofX || y != ofY);
        }
        return moves;
    }
};

// The view goes one step past the plain limits (320 and 340) on the right and at the bottom, and two steps above
// the sea at the top, where the 33-pixel bar would otherwise hide the top row's upper 13 pixels.
TEST_F(ScrollTest, RightAndDownStopAtTheMapEdge)
{
    Hold({KEY_RIGHT});
    EXPECT_EQ(Ticks(40), 17);
    EXPECT_EQ(ofX, 340);
    EXPECT_EQ(ofY, 0);

    Hold({KEY_DOWN});
    EXPECT_EQ(Ticks(40), 18);
    EXPECT_EQ(ofY, 360);
    EXPECT_EQ(ofX, 340);
}

TEST_F(ScrollTest, LeftStopsAtZeroAndUpAboveTheSea)
{
    Hold({KEY_LEFT, KEY_UP});
    EXPECT_EQ(Ticks(3), 2);
    EXPECT_EQ(ofX, 0);
    EXPECT_EQ(ofY, -40);

    ofX = 100;
    ofY = 60;
    Ticks(10);
    EXPECT_EQ(ofX, 0);
    EXPECT_EQ(ofY, -40);
}

// At the limits every tile of the edge rows and columns shows whole on the visible sea: left of the panel (x 0 to
// 626) and below the bar (y 33 to 599); one step less leaves each edge row or column partly hidden.
TEST_F(ScrollTest, AtTheLimitsEveryEdgeTileShowsWhole)
{
    struct Case {
        const char* what;
        int ofX, ofY;
        int tileX, tileY;
        bool whole;
    };
    const Case cases[] = {
        {"top left corner", 0, -40, 0, 0, true},
        {"top row one step less", 0, -20, 7, 0, false},
        {"right column", 340, 0, 14, 3, true},
        {"right column one step less", 320, 0, 14, 3, false},
        {"bottom right corner", 340, 360, 14, 14, true},
        {"bottom row one step less", 0, 340, 7, 14, false},
        {"bottom left corner", 0, 360, 0, 14, true},
    };
    EXPECT_EQ(ScrollMinX(), 0);
    EXPECT_EQ(ScrollMaxX(), 340);
    EXPECT_EQ(ScrollMinY(), -40);
    EXPECT_EQ(ScrollMaxY(), 360);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int left = c.tileX * 64 - c.ofX, top = c.tileY * 64 - c.ofY;
        const bool whole = left >= 0 && left + 63 <= 626 && top >= 33 && top + 63 <= 599;
        EXPECT_EQ(whole, c.whole);
        EXPECT_GE(c.ofX, ScrollMinX());
        EXPECT_LE(c.ofX, ScrollMaxX());
        EXPECT_GE(c.ofY, ScrollMinY());
        EXPECT_LE(c.ofY, ScrollMaxY());
    }
}

// The view centres a tile in the visible sea (x 0 to 626, y 33 to 599) on the 20-pixel grid, as far as the limits
// let it.
TEST_F(ScrollTest, CentringOnATile)
{
    struct Case {
        const char* what;
        int tileX, tileY;
        int ofX, ofY;
    };
    const Case cases[] = {
        {"the middle of the sea", 7, 7, 160, 160},   // centre (480, 480) to (313, 316)
        {"the top left corner", 0, 0, 0, -40},
        {"the bottom right corner", 14, 14, 340, 360},
        {"near the left edge", 2, 9, 0, 300},        // centre (160, 608)
        {"the right column", 14, 5, 340, 40},        // centre (928, 352)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ofX = 1000;
        ofY = 1000;
        CentreView(c.tileX, c.tileY);
        EXPECT_EQ(ofX, c.ofX);
        EXPECT_EQ(ofY, c.ofY);
    }
}

TEST_F(ScrollTest, KeyCombinations)
{
    struct Case {
        const char* what;
        std::initializer_list<int> keys;
        int startX, startY;
        std::vector<std::pair<int, int>> after;  // offsets after each tick
    };
    const Case cases[] = {
        {"diagonal", {KEY_RIGHT, KEY_DOWN}, 0, 0, {{20, 20}, {40, 40}}},
        {"left wins over right", {KEY_LEFT, KEY_RIGHT}, 40, 0, {{20, 0}, {0, 0}, {20, 0}, {0, 0}}},
        {"up wins over down", {KEY_UP, KEY_DOWN}, 0, -20, {{0, -40}, {0, -20}, {0, -40}}},
        {"at the right edge only up moves", {KEY_RIGHT, KEY_UP}, 340, 360, {{340, 340}}},
        {"above the sea up stops", {KEY_UP}, 0, -40, {{0, -40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hold(c.keys);
        ofX = c.startX;
        ofY = c.startY;
        for (auto [x, y] : c.after) {
            Scroll();
            EXPECT_EQ(ofX, x);
            EXPECT_EQ(ofY, y);
        }
    }
}

TEST(ClickLatch, OnePressIsOneActionAcrossTicks)
{
    LB_Down = LB_Hold = false;
    int actions = 0;
    auto consumer = [&] {
        if (LB_Down && !LB_Hold) {
            LB_Hold = true;
            actions++;
        }
    };

    mouse_b = 1;
    for (int tick = 0; tick < 5; tick++) {
        MouseThink();
        consumer();
        consumer();
    }
    EXPECT_EQ(actions, 1) << "holding the button gives one action";
    EXPECT_TRUE(LB_Down);
    EXPECT_TRUE(LB_Hold);

    mouse_b = 0;
    MouseThink();
    EXPECT_FALSE(LB_Down);
    EXPECT_FALSE(LB_Hold);

    mouse_b = 1;
    MouseThink();
    consumer();
    EXPECT_EQ(actions, 2) << "a new press after a release acts again";
    mouse_b = 0;
    MouseThink();
}

TEST(ClickLatch, ReleaseBetweenSamplesIsNotSeen)
{
    LB_Down = LB_Hold = false;
    mouse_b = 0;
    MouseThink();
    mouse_b = 1;  // pressed and released between two samples
    mouse_b = 0;
    MouseThink();
    EXPECT_FALSE(LB_Down);
}

// What the input thread reports: a tap that went down and up between two samples, as on a busy machine.
TEST(ClickLatch, TapBetweenSamplesIsOneAction)
{
    LB_Down = LB_Hold = false;
    mouse_b = 0;
    GfxTakeMousePress();
    MouseThink();
    ASSERT_FALSE(LB_Down);

    GfxMouseEvent(MOUSE_FLAG_LEFT_DOWN);
    GfxMouseEvent(MOUSE_FLAG_LEFT_UP);
    MouseThink();
    EXPECT_TRUE(LB_Down) << "the tap is seen";
    EXPECT_FALSE(LB_Hold);
    LB_Hold = true;  // a consumer acts on it

    MouseThink();
    EXPECT_FALSE(LB_Down) << "and only once";
    EXPECT_FALSE(LB_Hold);
    MouseThink();
    EXPECT_FALSE(LB_Down);
}

TEST(ClickLatch, PressSeenWhileHeldDoesNotComeBackAfterRelease)
{
    LB_Down = LB_Hold = false;
    GfxTakeMousePress();
    GfxMouseEvent(MOUSE_FLAG_LEFT_DOWN);
    mouse_b = 1;
    MouseThink();
    EXPECT_TRUE(LB_Down);
    LB_Hold = true;

    GfxMouseEvent(MOUSE_FLAG_LEFT_UP);
    mouse_b = 0;
    MouseThink();
    EXPECT_FALSE(LB_Down);
    MouseThink();
    EXPECT_FALSE(LB_Down) << "the press was used up while held";
}

// Escape's latch: a held key keeps asking (the menu opens), a press taken by a screen does not, and a press taken
// when it opened a screen needs a release and a new press to count as a stroke.
TEST(KeyLatch, HeldStrokeAndTaken)
{
    ForgetKeyStrokes();
    key[KEY_ESC] = 0;
    EXPECT_FALSE(KeyHeld(KEY_ESC));

    key[KEY_ESC] = 1;
    EXPECT_TRUE(KeyHeld(KEY_ESC)) << "a held key asks";
    EXPECT_TRUE(KeyHeld(KEY_ESC)) << "and goes on asking";
    TakeKeyPress(KEY_ESC);   // the menu opens on it
    EXPECT_FALSE(KeyStroke(KEY_ESC)) << "the press that opened the menu does not close it";
    EXPECT_FALSE(KeyHeld(KEY_ESC));

    key[KEY_ESC] = 0;
    EXPECT_FALSE(KeyStroke(KEY_ESC));
    key[KEY_ESC] = 1;
    EXPECT_TRUE(KeyStroke(KEY_ESC)) << "a fresh press closes it";
    EXPECT_FALSE(KeyHeld(KEY_ESC)) << "and, still held, does not open it again";
    EXPECT_FALSE(KeyStroke(KEY_ESC));

    key[KEY_ESC] = 0;
    EXPECT_FALSE(KeyHeld(KEY_ESC));
    key[KEY_ESC] = 1;
    EXPECT_TRUE(KeyHeld(KEY_ESC)) << "after a release the next press asks again";
    key[KEY_ESC] = 0;
    ForgetKeyStrokes();
}

} // namespace
