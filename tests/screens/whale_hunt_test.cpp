// The whale hunt: the roll at the capture boundary, the harpoon and the action points it costs, the result
// screen, and the capture that tells the others and ends the game.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/main_loop.h"
#include "game/map.h"
#include "game/orders.h"
#include "game/ship.h"
#include "game/whale.h"
#include "net/session.h"
#include "platform/text.h"
#include "screens/orders.h"
#include "screens/whale_hunt.h"
#include "screens/widgets.h"
#include "support/loopback_observer.h"
#include "support/play_world.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

using play::PlayTest;

const char* EscapeText = "The whale escapes... You have lost a harpoon.";
const char* CaptureText = "Congratulations! You have captured the whale!";

class HuntTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        ship = play::AddShip(5, 5, "Ahab");
        ship->size = 5;
        ship->harpoons = 1;
        ship->ap = 3;
        GWorld.Whale->x = 7;
        GWorld.Whale->y = 6;
    }

    // Enter closes the result screen at its first frame; the pointer rests, pressed, on the victory screen's
    // OK button (350 to 450, 360 to 390), which lies beside the result screen's own (263 to 363).
    static void CloseEveryScreen()
    {
        key[KEY_ENTER] = 1;
        mouse_x = 420;
        mouse_y = 375;
        mouse_b = 1;
    }

    CShip* ship = nullptr;
};

struct SRollCase {
    int roll;
    bool captured;
};

class RollTest : public HuntTest, public ::testing::WithParamInterface<SRollCase> {};

TEST_P(RollTest, ARollOfNinetyOrMoreCapturesAndTheHarpoonIsSpentEitherWay)
{
    const SRollCase& c = GetParam();
    play::CLoopbackObserver observer;
    ASSERT_TRUE(observer.Start());
    CloseEveryScreen();

    ResolveAttack(*ship, c.roll);

    EXPECT_EQ(ship->harpoons, 0);
    EXPECT_EQ(ship->ap, 0);
    EXPECT_EQ(GWorld.Whale->x, 7) << "an attack neither moves nor removes the whale";
    EXPECT_EQ(GWorld.Whale->y, 6);
    // The victory screen clears Game when it closes; without a capture the game goes on.
    EXPECT_EQ(GNet.Game, !c.captured);
    const auto messages = observer.Received();
    EXPECT_EQ(play::CountId(messages, ID_GAME_WON), c.captured ? 1 : 0);
    EXPECT_EQ(messages.size(), c.captured ? 1u : 0u) << "the ship itself is sent by the order logic";
}

INSTANTIATE_TEST_SUITE_P(Boundary, RollTest,
                         ::testing::Values(SRollCase{0, false}, SRollCase{89, false}, SRollCase{90, true},
                                           SRollCase{148, true}));

TEST_F(HuntTest, TheResultScreenShowsTheOutcomeOverTheSea)
{
    key[KEY_ENTER] = 1;
    AttackResult(89);
    // The dialog at (113, 150), the text at (153, 210), the OK button at (263, 360) to (363, 390).
    EXPECT_EQ(getpixel(buffer, 113, 150), play::DialogColour());
    EXPECT_EQ(getpixel(buffer, 112, 150), getpixel(GTile[ShallowWater], 0, 0)) << "the sea beside it";
    EXPECT_TRUE(play::TextShownAt(Font, 153, 210, EscapeText, makecol(0, 0, 0), play::DialogColour(), true));
    EXPECT_EQ(getpixel(buffer, 263, 360), makecol(151, 115, 60));
    EXPECT_EQ(getpixel(buffer, 270, 365), makecol(191, 154, 99));

    AttackResult(90);
    EXPECT_TRUE(play::TextShownAt(Font, 153, 210, CaptureText, makecol(0, 0, 0), play::DialogColour(), true));
}

TEST_F(HuntTest, TheResultScreenClosesOnItsOkButtonAndOnTheWindowsCloseButton)
{
    mouse_x = 313;
    mouse_y = 375;
    mouse_b = 1;
    AttackResult(10);  // returns: the OK button took the press
    EXPECT_TRUE(LB_Hold);

    play::ReleaseButton();
    CloseRequested = true;
    clear_to_color(buffer, makecol(1, 2, 3));
    AttackResult(10);  // returns before drawing anything
    EXPECT_EQ(getpixel(buffer, 300, 200), makecol(1, 2, 3));
}

TEST_F(HuntTest, AFreshEscapeClosesTheResultScreen)
{
    key[KEY_ESC] = 1;
    AttackResult(10);  // returns: Escape closed it
    EXPECT_FALSE(KeyHeld(KEY_ESC)) << "the press is used: it opens no menu";
}

TEST_F(HuntTest, ThePressOnAWhaleUnderTheOkButtonClosesTheResultAtOnce)
{
    // The whale's tile (4, 5) spans 256 to 319 by 320 to 383, under the OK button (263 to 363 by 360 to 390).
    srand(2);
    const int first = rand() % 75;
    ASSERT_LT(first + rand() % 75, CaptureRoll) << "seed 2 escapes";
    GWorld.Whale->x = 4;
    GWorld.Whale->y = 5;
    ship->x = 4;
    ship->y = 3;
    ship->ap = 2;
    mouse_x = 300;
    mouse_y = 370;
    mouse_b = 1;
    srand(2);
    RunTick();  // the hover selection and the latch see the press
    RunTick();  // the order: the attack, and its result screen takes the same press
    EXPECT_EQ(ship->harpoons, 0);
    EXPECT_TRUE(LB_Hold) << "the result screen's OK button used the press";
    EXPECT_TRUE(GNet.Game);
}

TEST_F(HuntTest, AttackWhaleRollsTwoDrawsOfSeventyFiveAndAdds)
{
    // Seeds picked so that the first two draws fall on either side of the boundary.
    unsigned escape = 0, capture = 0;
    for (unsigned seed = 1; seed < 500 && (!escape || !capture); ++seed) {
        srand(seed);
        const int first = rand() % 75;
        const int roll = first + rand() % 75;
        if (roll == 89 && !escape)
            escape = seed;
        if (roll == 90 && !capture)
            capture = seed;
    }
    ASSERT_NE(escape, 0u);
    ASSERT_NE(capture, 0u);

    CloseEveryScreen();
    srand(escape);
    AttackWhale(*ship);
    EXPECT_TRUE(GNet.Game) << "a roll of 89 escapes";
    EXPECT_EQ(ship->harpoons, 0);

    ship->harpoons = 1;
    srand(capture);
    AttackWhale(*ship);
    EXPECT_FALSE(GNet.Game) << "a roll of 90 captures and the victory screen ends the game";
    EXPECT_EQ(ship->harpoons, 0);
}

TEST_F(HuntTest, ACaptureFromTheMapSendsTheEndOfTheGameThenTheShip)
{
    unsigned capture = 0;
    for (unsigned seed = 1; seed < 500 && !capture; ++seed) {
        srand(seed);
        const int first = rand() % 75;
        if (first + rand() % 75 >= CaptureRoll)
            capture = seed;
    }
    ASSERT_NE(capture, 0u);
    play::CLoopbackObserver observer;
    ASSERT_TRUE(observer.Start());

    CloseEveryScreen();
    stSelected = GWorld.Map->At(7, 6);
    LB_Down = true;
    LB_Hold = false;
    srand(capture);
    ShipThink(*ship);

    EXPECT_FALSE(GNet.Game);
    const auto messages = observer.Received();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0][0], ID_GAME_WON);
    const auto states = play::DecodeAll<SShipState>(messages);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].harpoons, 0);
    EXPECT_EQ(states[0].ap, 0);
    EXPECT_EQ(states[0].x, 5);
}

} // namespace
