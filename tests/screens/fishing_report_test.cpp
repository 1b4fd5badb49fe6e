// Fishing as a player meets it: the catch going into the hold, the report screen, and the one ship state sent once
// the report is closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/fishing.h"
#include "game/map.h"
#include "game/ship.h"
#include "game/whale.h"
#include "net/session.h"
#include "platform/text.h"
#include "screens/fishing_report.h"
#include "screens/widgets.h"
#include "support/loopback_observer.h"
#include "support/fishing_world.h"
#include "support/play_world.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

using fishing::DeepX;
using fishing::DeepY;
using fishing::ShallowX;
using fishing::ShallowY;

// Uses FishingTest's world and its `ship` as they are; each test below adjusts that ship before
// calling GoFishing.
class FishingReportTest : public fishing::FishingTest {};


// --- The action and its report ------------------------------------------------------------------------------------

TEST_F(FishingReportTest, TheCatchGoesIntoTheHoldAndOneShipStateFollowsTheReport)
{
    // The observer is started before GoFishing so that it records every message the fishing sends,
    // and the count of one can be checked afterwards.
    play::CLoopbackObserver observer;
    ASSERT_TRUE(observer.Start());
    ship->fishSmall = 2;
    ship->fishHuge = 1;
    ship->cargo = 3;
    ship->ap = 2;
    // The catch for seed 2 at the shallow spot is worked out in advance. srand(2) just before
    // GoFishing makes the real draw repeat it. The catch must not be empty, or the sums below
    // would prove nothing.
    const SCatch expected = CatchWithSeed(2, ShallowX, ShallowY);
    ASSERT_GT(expected.Total(), 0);

    // A held Enter closes the report at its first pass, so GoFishing returns without a real key
    // press.
    key[KEY_ENTER] = 1;
    srand(2);
    GoFishing();

    EXPECT_EQ(ship->fishSmall, 2 + expected.small);
    EXPECT_EQ(ship->fishLarge, expected.large);
    EXPECT_EQ(ship->fishHuge, 1 + expected.huge);
    EXPECT_EQ(ship->fishOther, expected.other);
    // The starting cargo of 3 matches the fish already aboard (2 small + 1 huge). So cargo stays
    // the sum of the four kinds after the catch is added.
    EXPECT_EQ(ship->cargo, ship->fishSmall + ship->fishLarge + ship->fishHuge + ship->fishOther);
    EXPECT_EQ(ship->ap, 0);
    EXPECT_EQ(ship->x, ShallowX);

    const auto messages = observer.Received();
    // Only one message is sent, and it is a ship state carrying the values as they are after the
    // catch.
    ASSERT_EQ(messages.size(), 1u);
    const auto states = play::DecodeAll<SShipState>(messages);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].ap, 0);
    EXPECT_EQ(states[0].fishSmall, ship->fishSmall);
    EXPECT_EQ(states[0].fishLarge, ship->fishLarge);
    EXPECT_EQ(states[0].fishHuge, ship->fishHuge);
    EXPECT_EQ(states[0].fishOther, ship->fishOther);
    EXPECT_EQ(states[0].cargo, ship->cargo);
}

// Ten fish already aboard: the test expects none to be added, the report to say "0 total.", and
// the points and the ship state to be handled as in a normal catch.
TEST_F(FishingReportTest, AFullHoldStillEndsTheMovesAndSendsTheShip)
{
    play::CLoopbackObserver observer;
    ASSERT_TRUE(observer.Start());
    ship->fishOther = 10;
    ship->cargo = 10;
    key[KEY_ENTER] = 1;
    GoFishing();
    EXPECT_EQ(ship->cargo, 10);
    EXPECT_EQ(ship->ap, 0);
    EXPECT_TRUE(play::TextShownAt(Font, 243, 303, "0 total.", makecol(0, 0, 0), play::DialogColour(), true));
    EXPECT_EQ(play::CountId(observer.Received(), ID_SHIP_STATE), 1);
}

TEST_F(FishingReportTest, TheReportShowsEachKindTheRuleAndTheTotal)
{
    // The report's lines sit 22 pixels apart (210, 232, 254, 276), one Font height each, so the
    // positions below hold only for this height.
    ASSERT_EQ(TextHeight(Font), 22);
    ship->x = DeepX;
    ship->y = DeepY;
    const SCatch c = CatchWithSeed(2, DeepX, DeepY);
    ASSERT_GT(c.Total(), 0);
    key[KEY_ENTER] = 1;
    srand(2);
    GoFishing();

    const int black = makecol(0, 0, 0);
    const int ground = play::DialogColour();
    EXPECT_EQ(getpixel(buffer, 113, 150), ground);
    // Deep water yields no small fish here. The first line starts at x 153, and the later lines
    // are indented to x 243.
    EXPECT_TRUE(play::TextShownAt(Font, 153, 210, "You have gained 0 small fish,", black, ground, true));
    EXPECT_TRUE(play::TextShownAt(Font, 243, 232, std::to_string(c.large) + " large fish,", black, ground, true));
    EXPECT_TRUE(play::TextShownAt(Font, 243, 254, std::to_string(c.huge) + " huge fish,", black, ground, true));
    EXPECT_TRUE(play::TextShownAt(Font, 243, 276, std::to_string(c.other) + " other fish.", black, ground, true));
    EXPECT_TRUE(play::TextShownAt(Font, 243, 303, std::to_string(c.Total()) + " total.", black, ground, true));
    // The rule: two black rows from x 238 to 333, nothing black just outside it.
    EXPECT_EQ(play::CountColour(238, 300, 333, 301, black), 96 * 2);
    EXPECT_EQ(play::CountColour(236, 299, 237, 302, black), 0);
    EXPECT_NE(getpixel(buffer, 334, 300), black);
    // The sea and the top bar stay visible around the report.
    EXPECT_EQ(getpixel(buffer, 5, 40), getpixel(GTile[Land], 0, 0));
    EXPECT_EQ(getpixel(buffer, 2, 2), makecol(140, 100, 63));
    // The OK button.
    EXPECT_EQ(getpixel(buffer, 263, 360), makecol(151, 115, 60));
    EXPECT_EQ(getpixel(buffer, 363, 390), makecol(151, 115, 60));
    EXPECT_EQ(getpixel(buffer, 266, 363), makecol(191, 154, 99));
}

TEST_F(FishingReportTest, TheReportClosesOnItsOkButtonAndOnTheWindowsCloseButton)
{
    play::PressAt(313, 375);
    GoFishing();
    // LB_Hold set means the OK button took the press, rather than Enter or another path closing
    // the report.
    EXPECT_TRUE(LB_Hold) << "the OK button took the press";
    EXPECT_EQ(ship->ap, 0);

    play::CLoopbackObserver observer;
    ASSERT_TRUE(observer.Start());
    play::ReleaseButton();
    ship->ap = 2;
    // CloseRequested stands for the window's close button. It also ends the report, spends the
    // points and sends one ship state.
    CloseRequested = true;
    GoFishing();
    EXPECT_EQ(ship->ap, 0);
    EXPECT_EQ(play::CountId(observer.Received(), ID_SHIP_STATE), 1);
}

// A fresh Escape closes the report as OK does, and the press then opens no menu.
TEST_F(FishingReportTest, AFreshEscapeClosesTheReportAsOk)
{
    play::CLoopbackObserver observer;
    ASSERT_TRUE(observer.Start());
    key[KEY_ESC] = 1;
    GoFishing();
    EXPECT_EQ(ship->ap, 0);
    EXPECT_EQ(play::CountId(observer.Received(), ID_SHIP_STATE), 1);
    // KeyHeld being false shows the Escape press was used by the report, so no later screen reacts
    // to it.
    EXPECT_FALSE(KeyHeld(KEY_ESC)) << "the press is used";
}

} // namespace
