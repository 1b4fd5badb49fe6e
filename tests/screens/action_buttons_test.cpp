// The action buttons: which of them show when, and what a click on each starts.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "game/buy.h"
#include "game/ship.h"
#include "game/whale.h"
#include "net/session.h"
#include "screens/action_buttons.h"
#include "screens/widgets.h"
#include "support/loopback_observer.h"
#include "support/play_world.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

using play::PlayTest;

const int Face = 0, Edge = 1;
int Colour(int which) { return which == Face ? makecol(191, 154, 99) : makecol(151, 115, 60); }

// What the panel's lower part shows after DrawButtons on a black buffer.
bool EndTurnShown() { return getpixel(buffer, 660, 554) == Colour(Edge) && getpixel(buffer, 790, 590) == Colour(Edge); }
bool LowerButtonShown() { return getpixel(buffer, 660, 450) == Colour(Edge) && getpixel(buffer, 790, 475) == Colour(Edge); }
// Captions are centred on x 725, with their top at 565 on End Turn and at 455 on the lower button.
const int EndTurnCaptionY = 565, LowerCaptionY = 455;
::testing::AssertionResult CaptionShown(const char* caption, int y)
{
    return play::TextShownAt(Font16B, 725, y, caption, makecol(0, 0, 0), Colour(Face), false, true);
}

class ButtonsTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        GWorld.Whale->x = 12;
        GWorld.Whale->y = 12;
        mouse_x = 300;  // away from the buttons
        mouse_y = 100;
    }
};

struct SShownCase {
    const char* what;
    int x, y, ap;
    int turn;  // the player to move; this machine plays 0
    bool endTurn;
    const char* lower;  // "Fish", "Enter Port" or null
};

class ShownTest : public ButtonsTest, public ::testing::WithParamInterface<SShownCase> {};

TEST_P(ShownTest, TheButtonsThatApplyAreDrawn)
{
    const SShownCase& c = GetParam();
    CShip* own = play::AddShip(c.x, c.y, "Own");
    CShip* other = play::AddShip(c.x, c.y, "Other");
    own->ap = static_cast<short>(c.ap);
    other->ap = static_cast<short>(c.ap);
    GWorld.GTurn = static_cast<short>(c.turn);

    DrawButtons();

    EXPECT_EQ(EndTurnShown(), c.endTurn);
    if (c.endTurn) {
        EXPECT_TRUE(CaptionShown("End Turn", EndTurnCaptionY));
    }
    EXPECT_EQ(LowerButtonShown(), c.lower != nullptr);
    if (c.lower) {
        EXPECT_TRUE(CaptionShown(c.lower, LowerCaptionY));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Situations, ShownTest,
    ::testing::Values(SShownCase{"on water with points", 4, 4, 2, 0, true, "Fish"},
                      SShownCase{"on water without points", 4, 4, 0, 0, true, nullptr},
                      SShownCase{"in port without points", 7, 0, 0, 0, true, "Enter Port"},
                      SShownCase{"in port with points", 7, 0, 2, 0, true, "Enter Port"},
                      SShownCase{"another players turn on water", 4, 4, 2, 1, false, nullptr},
                      SShownCase{"another players turn in port", 7, 0, 2, 1, false, nullptr}),
    [](const ::testing::TestParamInfo<SShownCase>& info) { return play::CaseName(info.param.what); });

TEST_F(ButtonsTest, NothingIsDrawnWithoutAShipToMove)
{
    DrawButtons();
    EXPECT_EQ(play::CountColour(600, 400, 799, 599, 0), 200 * 200);
    play::AddShip(4, 4);
    GWorld.GTurn = 3;  // names no ship
    DrawButtons();
    EXPECT_EQ(play::CountColour(600, 400, 799, 599, 0), 200 * 200);
}

TEST_F(ButtonsTest, EndTurnPassesTheTurnAndTheOtherButtonsFollowTheNextShip)
{
    play::CLoopbackObserver observer;
    ASSERT_TRUE(observer.Start());
    CShip* own = play::AddShip(4, 4, "Own");
    play::AddShip(5, 5, "Other");
    own->ap = 2;  // could still fish
    play::PressAt(700, 570);

    DrawButtons();

    EXPECT_EQ(GWorld.GTurn, 1);
    EXPECT_EQ(GWorld.GTurnNR, 2);
    EXPECT_FALSE(LowerButtonShown()) << "Fish is judged against the next ship, which is not this machine's";
    const auto messages = observer.Received();
    EXPECT_EQ(play::CountId(messages, ID_SHIP_STATE), 1);
    EXPECT_EQ(play::CountId(messages, ID_TURN_STATE), 1);
}

// On a busy machine ticks pile up between frames. A quick tap on End Turn that came and went meanwhile still
// reaches the button, in the frame before the remaining ticks, and ends the turn once.
TEST_F(ButtonsTest, TapWhileTicksPiledUpEndsTheTurnOnce)
{
    play::AddShip(4, 4, "Own");
    play::AddShip(5, 5, "Other");
    mouse_x = 700;
    mouse_y = 570;
    mouse_b = 0;
    GfxTakeMousePress();
    GfxMouseEvent(MOUSE_FLAG_LEFT_DOWN);
    GfxMouseEvent(MOUSE_FLAG_LEFT_UP);
    cnt = 3;

    RunPendingTicks();
    EXPECT_EQ(cnt, 2) << "the frame comes before the remaining ticks";
    DrawButtons();
    EXPECT_EQ(GWorld.GTurnNR, 2);

    RunPendingTicks();
    EXPECT_EQ(cnt, 0);
    DrawButtons();
    EXPECT_EQ(GWorld.GTurnNR, 2) << "one tap, one end of turn";
}

TEST_F(ButtonsTest, FishStartsFishingAndEnterPortOpensThePortScreen)
{
    CShip* own = play::AddShip(4, 4, "Own");
    own->ap = 2;
    key[KEY_ENTER] = 1;  // closes the report and the port screen at their first pass
    play::PressAt(700, 462);
    DrawButtons();
    EXPECT_EQ(own->ap, 0) << "fishing ran";
    EXPECT_EQ(getpixel(buffer, 113, 150), play::DialogColour()) << "the report's last frame";

    own->x = 7;
    own->y = 0;
    own->ap = 2;
    play::ReleaseButton();
    play::PressAt(700, 462);
    DrawButtons();
    EXPECT_EQ(own->ap, 2) << "a port costs no points";
    EXPECT_EQ(getpixel(buffer, 113, 65), play::DialogColour()) << "the port screen's last frame";
    EXPECT_EQ(getpixel(buffer, GWorld.Buy[0]->x, GWorld.Buy[0]->y), play::BuyIconColour());
}

// --- The keys ------------------------------------------------------------------------------------------------

enum EAction { NoAction, Fished, Ported, TurnEnded };

struct SKeyCase {
    const char* what;
    int x, y, ap;
    int turn;  // the player to move; this machine plays 0
    int scancode;
    EAction action;
};

class KeyTest : public ButtonsTest, public ::testing::WithParamInterface<SKeyCase> {
protected:
    // Which action a frame of the buttons started: the modal screens leave their last frame in the buffer
    // (Enter closes them at once), the end of the turn moves the turn number on.
    static EAction ActionSeen()
    {
        if (GWorld.GTurnNR != 1)
            return TurnEnded;
        if (getpixel(buffer, 113, 65) == play::DialogColour())
            return Ported;
        if (getpixel(buffer, 113, 150) == play::DialogColour())
            return Fished;
        return NoAction;
    }
};

TEST_P(KeyTest, AKeyDoesWhatItsButtonDoesOnlyWhileTheButtonIsShown)
{
    const SKeyCase& c = GetParam();
    CShip* own = play::AddShip(c.x, c.y, "Own");
    play::AddShip(c.x, c.y, "Other");
    own->ap = static_cast<short>(c.ap);
    GWorld.GTurn = static_cast<short>(c.turn);
    key[KEY_ENTER] = 1;
    key[c.scancode] = 1;

    DrawButtons();

    EXPECT_EQ(ActionSeen(), c.action);
    if (c.action == Fished) {
        EXPECT_EQ(own->ap, 0);
    }
    if (c.action == TurnEnded) {
        EXPECT_EQ(GWorld.GTurn, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    ::testing::Values(SKeyCase{"F on water with points", 4, 4, 2, 0, KEY_F, Fished},
                      SKeyCase{"F on water without points", 4, 4, 0, 0, KEY_F, NoAction},
                      SKeyCase{"F in port", 7, 0, 2, 0, KEY_F, NoAction},
                      SKeyCase{"P in port without points", 7, 0, 0, 0, KEY_P, Ported},
                      SKeyCase{"P on water", 4, 4, 2, 0, KEY_P, NoAction},
                      SKeyCase{"E on water", 4, 4, 2, 0, KEY_E, TurnEnded},
                      SKeyCase{"E in port without points", 7, 0, 0, 0, KEY_E, TurnEnded},
                      SKeyCase{"E on another players turn", 4, 4, 2, 1, KEY_E, NoAction},
                      SKeyCase{"F on another players turn", 4, 4, 2, 1, KEY_F, NoAction},
                      SKeyCase{"P on another players turn", 7, 0, 2, 1, KEY_P, NoAction},
                      SKeyCase{"another key", 4, 4, 2, 0, KEY_G, NoAction}),
    [](const ::testing::TestParamInfo<SKeyCase>& info) { return play::CaseName(info.param.what); });

TEST_F(ButtonsTest, AKeyHeldDownActsOnceAndOnlyWhenPressedWhileItsButtonShows)
{
    play::AddShip(4, 4, "Own");  // alone: every end of the turn gives the turn back to this machine
    key[KEY_E] = 1;
    DrawButtons();
    DrawButtons();
    DrawButtons();
    EXPECT_EQ(GWorld.GTurnNR, 2) << "one end of the turn per press, however many frames it is held";

    key[KEY_E] = 0;
    DrawButtons();
    key[KEY_E] = 1;
    play::PressAt(700, 570);  // the button clicked in the same frame as the key: still one action
    DrawButtons();
    EXPECT_EQ(GWorld.GTurnNR, 3);

    play::ReleaseButton();
    key[KEY_E] = 0;
    play::AddShip(5, 5, "Other");
    GWorld.GTurn = 1;
    key[KEY_E] = 1;
    DrawButtons();  // held while End Turn is hidden
    GWorld.GTurn = 0;
    DrawButtons();  // still held when the turn comes back
    EXPECT_EQ(GWorld.GTurnNR, 3) << "a press made while the button was hidden does not count";
    EXPECT_EQ(GWorld.GTurn, 0);
}

TEST_F(ButtonsTest, TheMainLoopsFrameDrawsTheButtonsOverThePanel)
{
    play::AddShip(4, 4, "Own");
    DrawFrame();
    EXPECT_TRUE(EndTurnShown());
    EXPECT_TRUE(CaptionShown("Fish", LowerCaptionY));
}

} // namespace
