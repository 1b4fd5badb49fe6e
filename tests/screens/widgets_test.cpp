/*
 * Checks the two widget kinds: buttons, which draw a face, an outline and a caption and report a
 * click, and text inputs, which take focus and read keys. Keys come from a test queue installed
 * through the keyboard hooks, and the pointer and button come from the play helpers. One shared
 * latch, LB_Hold, is set by whichever widget uses a press, so each press clicks only once, and
 * only the first widget drawn under it. The last test pins the places of the game's twelve global
 * widgets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "net/session.h"
#include "platform/text.h"
#include "screens/widgets.h"
#include "support/play_world.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

using play::PressAt;
using play::ReleaseButton;

// Keys typed by the test, handed to the game through the library's keyboard hooks.
std::deque<int> typed;
// Hook that reports a key waiting: nonzero while the queue holds any key.
int TypedWaiting() { return !typed.empty(); }
// Hook that hands out the oldest key, or 0 when the queue is empty.
int TypedTake()
{
    if (typed.empty())
        return 0;
    const int k = typed.front();
    typed.pop_front();
    return k;
}

class WidgetTest : public play::PlayTest {
protected:
    void SetUp() override
    {
        play::PlayTest::SetUp();
        // Empties the queue and installs the hooks for each test, so keys left by an earlier test
        // never reach this one.
        typed.clear();
        install_keyboard_hooks(TypedWaiting, TypedTake);
    }
    void TearDown() override
    {
        // Clears the queue again, so no key outlives its test.
        typed.clear();
        play::PlayTest::TearDown();
    }
    // The face and outline colours shared by every widget in these tests.
    const int face = makecol(191, 154, 99);
    const int edge = makecol(151, 115, 60);
};

TEST_F(WidgetTest, ButtonDrawsFaceOutlineAndCaption)
{
    CButton b(100, 100, 250, 130, face, edge, "Start");
    mouse_x = mouse_y = 0;
    // Draw returns whether the button was clicked; with the pointer at (0, 0) it was not.
    EXPECT_FALSE(b.Draw());
    // Both given corners are painted as outline, so x2 and y2 are part of the button.
    EXPECT_EQ(getpixel(buffer, 100, 100), edge);
    EXPECT_EQ(getpixel(buffer, 250, 130), edge);
    EXPECT_EQ(getpixel(buffer, 101, 101), face);
    const int th = 16;
    // The caption is centred at x 175, halfway between 100 and 250, and its top sits at 115 - 8 +
    // 1 = 108 for text 16 high.
    EXPECT_TRUE(play::TextShownAt(Font16B, 175, 115 - th / 2 + 1, "Start", makecol(0, 0, 0), face, false, true));
}

TEST_F(WidgetTest, ButtonClicksOnlyStrictlyInsideOnAFreshPress)
{
    struct Case {
        const char* what;
        int x, y;
        bool held;      // the press was already consumed
        bool clicked;
    };
    // Coordinates equal to x1, x2, y1 or y2 lie on the outline and do not click; only points
    // strictly between them do.
    const Case cases[] = {
        {"inside", 175, 115, false, true},
        {"left outline", 100, 115, false, false},
        {"right outline", 250, 115, false, false},
        {"top outline", 175, 100, false, false},
        {"bottom outline", 175, 130, false, false},
        {"one pixel inside the corner", 101, 101, false, true},
        {"outside", 300, 115, false, false},
        {"inside, press already used", 175, 115, true, false},
    };
    CButton b(100, 100, 250, 130, face, edge, "OK");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReleaseButton();
        PressAt(c.x, c.y);
        // Setting the latch by hand stands for a press that another widget has already used.
        LB_Hold = c.held;
        EXPECT_EQ(b.Draw(), c.clicked);
        // A click sets the latch, while a miss leaves it as it was.
        EXPECT_EQ(LB_Hold, c.held || c.clicked);
    }
}

// Two buttons in the same place: across five held frames the first clicks once and the second
// never does, because the first has set the latch.
TEST_F(WidgetTest, HoldingAPressClicksOnceAndOnlyTheFirstButton)
{
    CButton first(100, 100, 250, 130, face, edge, "A");
    CButton second(100, 100, 250, 130, face, edge, "B");
    PressAt(175, 115);
    int clicks = 0, seconds = 0;
    for (int frame = 0; frame < 5; frame++) {
        PressAt(175, 115);
        clicks += first.Draw();
        seconds += second.Draw();
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seconds, 0);

    // A press that began outside and is dragged onto the button, still held, clicks it.
    ReleaseButton();
    // A click needs only an unlatched press over the button, not a press that began there, so
    // dragging onto it still clicks.
    PressAt(10, 10);
    EXPECT_FALSE(first.Draw());
    PressAt(175, 115);
    EXPECT_TRUE(first.Draw());
}

TEST_F(WidgetTest, InputTakesFocusTypesAndLimitsItsText)
{
    CInput in(325, 215, 475, 255, face, edge, "Name:", 10);
    typed = {'a'};
    // Drawing without focus still takes the waiting key and drops it.
    in.Draw();
    EXPECT_EQ(in.text, "") << "keys typed without focus are dropped";
    EXPECT_TRUE(typed.empty());

    PressAt(400, 235);
    in.Draw();
    EXPECT_TRUE(in.focused);
    // The press that gives the focus is latched, so nothing else under it clicks.
    EXPECT_TRUE(LB_Hold);
    ReleaseButton();

    for (char c : std::string("Ishmael of Nantucket"))
        typed.push_back(c), in.Draw();
    // "Ishmael of" is ten characters; every key after the limit is dropped.
    EXPECT_EQ(in.text, "Ishmael of") << "at most 10 characters";

    // Several keys between two frames: the first is taken, the rest dropped.
    in.text.clear();
    typed = {'x', 'y', 'z'};
    // Draw returns the current text; one frame takes at most one key, adds it, and drops the rest
    // of the queue.
    EXPECT_EQ(in.Draw(), "x");
    EXPECT_TRUE(typed.empty());
}

TEST_F(WidgetTest, InputKeyCases)
{
    struct Case {
        const char* what;
        std::string before;
        int keyValue;
        int heldKey;   // a key whose state is down while the key is taken, or 0
        std::string after;
        bool focusedAfter;
    };
    // Backspace (8) and Enter (13) act only while their key state is down; other characters are
    // added only from 32 to 126, and a key with only a scancode in its high byte adds nothing.
    const Case cases[] = {
        {"printable", "ab", 'c', 0, "abc", true},
        {"percent stays a percent", "", '%', 0, "%", true},
        {"backspace held", "abc", 8, KEY_BACKSPACE, "ab", true},
        {"backspace on empty", "", 8, KEY_BACKSPACE, "", true},
        {"backspace already released", "abc", 8, 0, "abc", true},
        {"enter held drops the focus", "abc", 13, KEY_ENTER, "abc", false},
        {"enter already released", "abc", 13, 0, "abc", true},
        {"below 32", "abc", 27, 0, "abc", true},
        {"above 126", "abc", 0xe9, 0, "abc", true},
        {"arrow key (scancode only)", "abc", KEY_LEFT << 8, 0, "abc", true},
    };
    CInput in(325, 215, 475, 255, face, edge, "Name:", 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        in.text = c.before;
        in.focused = true;
        // Exactly one key per case, taken by one Draw.
        typed = {c.keyValue};
        if (c.heldKey)
            key[c.heldKey] = 1;
        in.Draw();
        if (c.heldKey)
            key[c.heldKey] = 0;
        EXPECT_EQ(in.text, c.after);
        EXPECT_EQ(in.focused, c.focusedAfter);
    }
}

// A press on the button, outside the focused input, takes the focus away and drops the waiting
// 'q', but it does not latch the press, so the button drawn after still clicks.
TEST_F(WidgetTest, PressOutsideDropsFocusAndWaitingKeys)
{
    CInput in(325, 215, 475, 255, face, edge, "Name:", 10);
    CButton b(325, 265, 475, 295, face, edge, "Start");
    in.focused = true;
    typed = {'q'};
    PressAt(400, 280);
    in.Draw();
    EXPECT_FALSE(in.focused);
    EXPECT_TRUE(typed.empty());
    EXPECT_EQ(in.text, "");
    EXPECT_TRUE(b.Draw()) << "the press that removed the focus still clicks the button";

    // A press on the input's outline neither focuses it nor is consumed.
    ReleaseButton();
    // x 325 is the input's left edge, which counts as outside.
    PressAt(325, 235);
    in.Draw();
    EXPECT_FALSE(in.focused);
    EXPECT_FALSE(LB_Hold);
}

// However wide the text, nothing of it shows outside the text area ((x1 + lw + 20) to (x2 - 10)); a text too wide
// for it shows its end, where the typing goes on.
TEST_F(WidgetTest, InputTextStaysInsideItsArea)
{
    struct Case {
        const char* what;
        const char* text;
        bool focused;
    };
    const Case cases[] = {
        {"ten wide letters", "WWWWWWWWWW", false},
        {"ten wide letters with the focus", "WWWWWWWWWW", true},
        {"a short name", "Ahab", true},
    };
    CInput in(325, 215, 475, 255, face, edge, "Name:", 10);
    const int lw = TextLength(Font12, "Name:");
    // The text area runs from x1 + lw + 20 to x2 - 10, where lw is the width of the label.
    const int areaLeft = 325 + lw + 20, areaRight = 475 - 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_to_color(buffer, 0);
        in.text = c.text;
        in.focused = c.focused;
        mouse_x = mouse_y = 0;
        in.Draw();
        const int ground = c.focused ? edge : face;
        // Right of the area and between the label and the area only the field's own colours show.
        EXPECT_EQ(play::CountColour(areaRight, 216, 474, 254, face) + play::CountColour(areaRight, 216, 474, 254, edge),
                  (474 - areaRight + 1) * 39);
        EXPECT_EQ(play::CountColour(325 + lw + 12, 216, areaLeft, 254, face) +
                      play::CountColour(325 + lw + 12, 216, areaLeft, 254, edge),
                  (areaLeft - (325 + lw + 12) + 1) * 39);
        // The end of the text shows: the last letter stands just inside the area's right edge.
        const int width = TextLength(Font12, c.text);
        // Text starts at x1 + lw + 30, or further left when it is too wide, so that it ends 4
        // pixels inside the area's right edge.
        const int textX = std::min(325 + lw + 30, areaRight - 4 - width);
        // At least one pixel that is not the area's ground in the last 8 columns of the text shows
        // that its end is drawn.
        EXPECT_GT(sea::CountOther(buffer, textX + width - 8, 225, textX + width, 245, ground), 0);
    }
    in.focused = false;
}

TEST_F(WidgetTest, InputDrawsFocusMarkAndLiteralText)
{
    CInput in(325, 215, 475, 255, face, edge, "Name:", 10);
    in.text = "%d%s";
    in.Draw();
    const int lw = TextLength(Font12, "Name:");
    // Just inside the text area, the ground is the face colour while unfocused.
    EXPECT_EQ(getpixel(buffer, 325 + lw + 22, 227), face) << "no focus mark without focus";
    EXPECT_TRUE(play::TextShownAt(Font12, 335, 230, "Name:", makecol(0, 0, 0), face, true));
    EXPECT_TRUE(play::TextShownAt(Font12, 325 + lw + 30, 230, "%d%s", makecol(0, 0, 0), face, true));

    in.focused = true;
    in.Draw();
    EXPECT_EQ(getpixel(buffer, 325 + lw + 22, 227), edge) << "the text area darkens while focused";
    // x 470 lies beyond the area's right edge at 465, so it keeps the face colour even with focus.
    EXPECT_EQ(getpixel(buffer, 470, 227), face);
}

TEST_F(WidgetTest, TheTwelveWidgetsHaveTheirPlaces)
{
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        int gx1, gy1, gx2, gy2;
    };
    // Several widgets share a place: the name and IP inputs, the Server, Start and Resume buttons,
    // the Client and Exit buttons, and the Fish and Enter Port buttons.
    const Case cases[] = {
        {"Name", IName->x1, IName->y1, IName->x2, IName->y2, 325, 215, 475, 255},
        {"IP", IServerIP->x1, IServerIP->y1, IServerIP->x2, IServerIP->y2, 325, 215, 475, 255},
        {"Server", BServer->x1, BServer->y1, BServer->x2, BServer->y2, 325, 265, 475, 295},
        {"Client", BClient->x1, BClient->y1, BClient->x2, BClient->y2, 325, 305, 475, 335},
        {"Start", BMenuStart->x1, BMenuStart->y1, BMenuStart->x2, BMenuStart->y2, 325, 265, 475, 295},
        {"Resume", BMenuResume->x1, BMenuResume->y1, BMenuResume->x2, BMenuResume->y2, 325, 265, 475, 295},
        {"Exit", BMenuExit->x1, BMenuExit->y1, BMenuExit->x2, BMenuExit->y2, 325, 305, 475, 335},
        {"End Turn", BEndTurn->x1, BEndTurn->y1, BEndTurn->x2, BEndTurn->y2, 660, 554, 790, 590},
        {"Fish", BFish->x1, BFish->y1, BFish->x2, BFish->y2, 660, 450, 790, 475},
        {"Fish OK", BFishOK->x1, BFishOK->y1, BFishOK->x2, BFishOK->y2, 263, 360, 363, 390},
        {"Enter Port", BPort->x1, BPort->y1, BPort->x2, BPort->y2, 660, 450, 790, 475},
        {"Port OK", BPortOK->x1, BPortOK->y1, BPortOK->x2, BPortOK->y2, 263, 470, 363, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.x1, c.gx1);
        EXPECT_EQ(c.y1, c.gy1);
        EXPECT_EQ(c.x2, c.gx2);
        EXPECT_EQ(c.y2, c.gy2);
    }
    // The name takes at most 10 characters and the server IP at most 15.
    EXPECT_EQ(IName->maxLength, 10);
    EXPECT_EQ(IServerIP->maxLength, 15);
    EXPECT_STREQ(BPort->caption, "Enter Port");
}

} // namespace
