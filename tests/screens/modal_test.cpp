// The one loop of every modal screen: how long it runs, what lies behind the screen, the pointer and the latch.
#include <gtest/gtest.h>

#include "game/map.h"
#include "game/ship.h"
#include "net/session.h"
#include "screens/modal.h"
#include "screens/widgets.h"
#include "support/play_world.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

using play::PlayTest;

class ModalTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        // A pointer image larger than the main loop's 16 by 16 corner, in a colour of its own.
        destroy_bitmap(cursor);
        cursor = create_bitmap(32, 32);
        clear_to_color(cursor, PointerColour());
        mouse_x = 100;
        mouse_y = 400;
    }
    static int PointerColour() { return makecol(250, 20, 180); }
};

TEST_F(ModalTest, RunsUntilTheScreenClosesAndShowsItsLastFrame)
{
    int frames = 0;
    const bool closed = RunModal(GroundBlack, [&frames] {
        ++frames;
        rectfill(buffer, 300, 300, 310, 310, makecol(frames, 0, 0));
        return frames == 3;
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(getpixel(buffer, 305, 305), makecol(3, 0, 0)) << "the closing frame is drawn whole";
    EXPECT_EQ(getpixel(buffer, 100 + 31, 400 + 31), PointerColour()) << "the whole pointer image, not its corner";
}

TEST_F(ModalTest, TheCloseButtonEndsItBeforeAnotherFrame)
{
    int frames = 0;
    EXPECT_FALSE(RunModal(GroundBlack, [&frames] {
        ++frames;
        CloseRequested = true;
        return false;
    }));
    EXPECT_EQ(frames, 1);

    EXPECT_FALSE(RunModal(GroundWorld, [&frames] { return ++frames > 0; }));
    EXPECT_EQ(frames, 1) << "pressed before the screen opened: no frame at all";
}

TEST_F(ModalTest, EachFrameSamplesTheClickLatchBeforeTheScreenDraws)
{
    mouse_b = 1;
    bool seen = false;
    RunModal(GroundBlack, [&seen] {
        seen = LB_Down && !LB_Hold;
        return true;
    });
    EXPECT_TRUE(seen);
}

TEST_F(ModalTest, TheGroundIsBlackOrTheSeaWithItsPanelButNoActionButtons)
{
    play::AddShip(4, 4, "Own");  // this machine's turn: the main loop would show End Turn
    const int endTurnEdge = makecol(151, 115, 60);

    RunModal(GroundBlack, [] { return true; });
    EXPECT_EQ(getpixel(buffer, 5, 300), 0);
    EXPECT_EQ(getpixel(buffer, 600, 2), 0);

    RunModal(GroundWorld, [] { return true; });
    EXPECT_EQ(getpixel(buffer, 5, 300), getpixel(GTile[Land], 5, 44)) << "the land of column 0";
    EXPECT_EQ(getpixel(buffer, 600, 2), makecol(140, 100, 63)) << "the top bar";
    EXPECT_NE(getpixel(buffer, 660, 554), endTurnEdge);
}

} // namespace
