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

TEST_F(ScrollTest, RightAndDownStopAtTheMapEdge)
{
    Hold({KEY_RIGHT});
    EXPECT_EQ(Ticks(40), 16);
    EXPECT_EQ(ofX, 320);
    EXPECT_EQ(ofY, 0);

    Hold({KEY_DOWN});
    EXPECT_EQ(Ticks(40), 17);
    EXPECT_EQ(ofY, 340);
    EXPECT_EQ(ofX, 320);
}

TEST_F(ScrollTest, LeftAndUpStopAtZero)
{
    Hold({KEY_LEFT, KEY_UP});
    EXPECT_EQ(Ticks(3), 0);
    EXPECT_EQ(ofX, 0);
    EXPECT_EQ(ofY, 0);

    ofX = 100;
    ofY = 60;
    Ticks(10);
    EXPECT_EQ(ofX, 0);
    EXPECT_EQ(ofY, 0);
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
        {"up wins over down", {KEY_UP, KEY_DOWN}, 0, 20, {{0, 0}, {0, 20}, {0, 0}}},
        {"at the right edge only left moves", {KEY_RIGHT, KEY_UP}, 320, 340, {{320, 320}}},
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

} // namespace
