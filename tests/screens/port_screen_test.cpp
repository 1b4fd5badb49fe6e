// The port screen: selling each kind at the port's prices, the price note, the offers, and closing.
#include <gtest/gtest.h>

#include <string>

#include "game/buy.h"
#include "game/map.h"
#include "game/port.h"
#include "game/ship.h"
#include "net/session.h"
#include "platform/text.h"
#include "screens/port_screen.h"
#include "screens/widgets.h"
#include "support/loopback_observer.h"
#include "support/play_world.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

using play::PlayTest;

// IconX and IconY count from Cx and Cy; for kind 0, IconX gives 313 - 140 + 20 = 193, the middle
// of the icon that TheScreenShowsTheFishColumnsAndItsButton finds at columns 173 to 212, and each
// further kind lies 50 pixels right.
const int Cx = 313, Cy = 300;

// Centre of the icon of fish kind j (small, large, huge, other).
int IconX(int j) { return Cx - (140 - 50 * j) + 20; }
// 300 - 130 = 170, the middle of the icon rows 150 to 189.
int IconY() { return Cy - 130; }

// Each test starts with one ship on the port tile (7, 0), 25 gold and one action point, so that
// any sale, purchase or spent point shows against these values.
class PortScreenTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        ship = play::AddShip(7, 0, "Starbuck");  // on Port Royale
        ship->fishSmall = 5;
        ship->fishLarge = 2;
        ship->fishHuge = 3;
        ship->fishOther = 2;
        // The cargo equals the sum of the four counts, 5 + 2 + 3 + 2 = 12, so selling one kind
        // must leave 12 minus that count.
        ship->cargo = 12;
        ship->cargoMax = 20;
        ship->gold = 25;
        // The tests expect this point to survive every visit: trading in port costs no points.
        ship->ap = 1;
    }

    // The index order (small, large, huge, other) matches IconX, so kind j is the icon at
    // IconX(j).
    short Count(int j) const
    {
        const short counts[] = {ship->fishSmall, ship->fishLarge, ship->fishHuge, ship->fishOther};
        return counts[j];
    }

    CShip* ship = nullptr;
};

// Gain is count times the port's price for that kind; for example, three huge at 15 gives 45.
struct SSaleCase {
    const char* what;
    int kind;
    int count;
    int gain;
};

class SaleTest : public PortScreenTest, public ::testing::WithParamInterface<SSaleCase> {};

TEST_P(SaleTest, AClickOnAKindSellsAllOfItAtThePortsPrice)
{
    const SSaleCase& c = GetParam();
    // The observer collects what the game sends during the visit, so the test can check that one
    // sale sends exactly one ship state.
    play::CLoopbackObserver observer;
    ASSERT_TRUE(observer.Start());
    ASSERT_EQ(Count(c.kind), c.count);
    // This snapshot lets the test check that the kinds not clicked keep their counts.
    short before[4];
    for (int j = 0; j < 4; ++j)
        before[j] = Count(j);

    // The press is taken on the screen's first pass, and the Enter held beside it ends the loop
    // after that pass, so exactly one frame acts.
    play::PressAt(IconX(c.kind), IconY());
    key[KEY_ENTER] = 1;  // closes the screen after this first pass
    EnterPort(7, 0);

    EXPECT_EQ(ship->gold, 25 + c.gain);
    EXPECT_EQ(ship->cargo, 12 - c.count);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(Count(j), j == c.kind ? 0 : before[j]) << "kind " << j;
    // The test expects the action point to stay at 1.
    EXPECT_EQ(ship->ap, 1);

    // A single message must arrive, and it must decode as a ship state carrying the new gold and
    // cargo.
    const auto messages = observer.Received();
    ASSERT_EQ(messages.size(), 1u);
    const auto states = play::DecodeAll<SShipState>(messages);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].gold, ship->gold);
    EXPECT_EQ(states[0].cargo, ship->cargo);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaleTest,
                         ::testing::Values(SSaleCase{"five small at 4", 0, 5, 20}, SSaleCase{"two large at 10", 1, 2, 20},
                                           SSaleCase{"three huge at 15", 2, 3, 45},
                                           SSaleCase{"two other at 8", 3, 2, 16}),
                         [](const ::testing::TestParamInfo<SSaleCase>& info) {
                             return play::CaseName(info.param.what);
                         });

// With no huge fish, the click earns nothing, yet one ship state still goes out.
TEST_F(PortScreenTest, AnEmptyKindSellsNothingButStillSendsTheShip)
{
    play::CLoopbackObserver observer;
    ASSERT_TRUE(observer.Start());
    ship->fishHuge = 0;
    ship->cargo = 9;
    play::PressAt(IconX(2), IconY());
    key[KEY_ENTER] = 1;
    EnterPort(7, 0);
    EXPECT_EQ(ship->gold, 25);
    EXPECT_EQ(ship->cargo, 9);
    EXPECT_EQ(ship->fishSmall, 5);
    EXPECT_EQ(play::CountId(observer.Received(), ID_SHIP_STATE), 1);
}

// The pointer rests right of the dialog, whose colour ends at column 512, and no button is down,
// so the visit must change nothing and send nothing.
TEST_F(PortScreenTest, EnteringAndLeavingChangesAndSendsNothing)
{
    play::CLoopbackObserver observer;
    ASSERT_TRUE(observer.Start());
    mouse_x = 700;
    mouse_y = 300;
    key[KEY_ENTER] = 1;
    EnterPort(7, 0);
    EXPECT_EQ(ship->gold, 25);
    EXPECT_EQ(ship->ap, 1);
    EXPECT_EQ(ship->cargo, 12);
    EXPECT_EQ(ship->fishSmall, 5);
    EXPECT_TRUE(observer.Received().empty());
}

TEST_F(PortScreenTest, TheScreenShowsTheFishColumnsAndItsButton)
{
    mouse_x = 700;
    mouse_y = 300;
    key[KEY_ENTER] = 1;
    EnterPort(7, 0);

    const int strip = makecol(151, 115, 60);
    const int black = makecol(0, 0, 0);
    // Column 113 is the dialog's left edge; column 112 still shows the shallow-water tile, so the
    // sea is drawn behind the dialog.
    EXPECT_EQ(getpixel(buffer, 113, 65), play::DialogColour());
    // The sea and the top bar stay visible around the dialog.
    EXPECT_EQ(getpixel(buffer, 112, 65), getpixel(GTile[ShallowWater], 0, 0));
    EXPECT_EQ(getpixel(buffer, 2, 2), makecol(140, 100, 63));
    const int counts[] = {5, 2, 3, 2};
    for (int j = 0; j < 4; ++j) {
        const int left = 173 + 50 * j;
        EXPECT_EQ(getpixel(buffer, left, 150), play::FishIconColour(j)) << j;
        EXPECT_EQ(getpixel(buffer, left + 39, 189), play::FishIconColour(j)) << j;
        EXPECT_EQ(getpixel(buffer, left, 190), strip) << j;
        EXPECT_EQ(getpixel(buffer, left + 40, 210), strip) << j;
        EXPECT_EQ(getpixel(buffer, left + 41, 200), play::DialogColour()) << j;
        EXPECT_TRUE(play::TextShownAt(Font12, left + 20, 195, std::to_string(counts[j]), black, strip, false, true));
    }
    EXPECT_TRUE(play::TextShownAt(Font12, 373, 195, "Amount", black, play::DialogColour(), false));
    // The OK button's strip spans about 263 to 363 and 470 to 500, with its lighter face starting
    // inside at (266, 473).
    EXPECT_EQ(getpixel(buffer, 263, 470), strip);
    EXPECT_EQ(getpixel(buffer, 363, 500), strip);
    EXPECT_EQ(getpixel(buffer, 266, 473), makecol(191, 154, 99));
    // No price note while the pointer is off the icons.
    EXPECT_EQ(play::CountColour(113, 65, 512, 564, makecol(100, 100, 100)), 0);
}

TEST_F(PortScreenTest, ThePriceNoteListsAllFourPricesOverAnyIcon)
{
    const int grey = makecol(100, 100, 100);
    const int white = makecol(255, 255, 255);
    for (int j = 0; j < 4; ++j) {
        // Adding j moves the pointer off each icon's exact centre while keeping it inside, so the
        // note does not depend on an exact position.
        const int mx = IconX(j) + j;  // anywhere inside the icon
        const int my = IconY() - 5;
        mouse_x = mx;
        mouse_y = my;
        key[KEY_ENTER] = 1;
        EnterPort(7, 0);

        // The note's dark frame runs from 16 to 116 pixels past the pointer, with grey inside; the
        // price lines follow at 12-pixel steps from 50 below it.
        EXPECT_EQ(getpixel(buffer, mx + 16, my + 16), makecol(50, 50, 50)) << j;
        EXPECT_EQ(getpixel(buffer, mx + 116, my + 116), makecol(50, 50, 50)) << j;
        EXPECT_EQ(getpixel(buffer, mx + 110, my + 110), grey) << j;
        EXPECT_TRUE(play::TextShownAt(Font12, mx + 26, my + 26, "Prices:", white, grey, false));
        EXPECT_TRUE(play::TextShownAt(Font12, mx + 26, my + 50, "Small fish: 4", white, grey, false));
        EXPECT_TRUE(play::TextShownAt(Font12, mx + 26, my + 62, "Large fish: 10", white, grey, false));
        EXPECT_TRUE(play::TextShownAt(Font12, mx + 26, my + 74, "Huge fish: 15", white, grey, false));
        EXPECT_TRUE(play::TextShownAt(Font12, mx + 26, my + 86, "Other fish: 8", white, grey, false));
        // The row between the heading and the first price stays empty.
        EXPECT_EQ(play::CountColour(mx + 26, my + 38, mx + 110, my + 49, white), 0) << j;
    }
    // No button was pressed in any pass, so hovering alone must leave gold at 25.
    EXPECT_EQ(ship->gold, 25) << "resting on an icon sells nothing";
}

// A second port on the same tile, added after the first, prices small fish at 100, so five sold
// give 500 and show that the later port's prices win.
TEST_F(PortScreenTest, ThePricesAreThoseOfTheLastPortOnTheTile)
{
    CPort* other = new CPort("Other Royale", 7, 0);
    other->priceSmall = 100;
    GWorld.GPort.push_back(other);
    play::PressAt(IconX(0), IconY());
    key[KEY_ENTER] = 1;
    EnterPort(7, 0);
    EXPECT_EQ(ship->gold, 25 + 500);
}

TEST_F(PortScreenTest, TheOffersAreBoughtOnTheScreen)
{
    play::CLoopbackObserver observer;
    ASSERT_TRUE(observer.Start());
    // After the size offer, gold drops from 520 to 20, so that offer costs 500 here; the fish stay
    // untouched.
    ship->gold = 520;
    play::PressAt(205, 252);  // the size offer's icon
    key[KEY_ENTER] = 1;
    EnterPort(7, 0);
    EXPECT_EQ(ship->size, 2);
    EXPECT_EQ(ship->gold, 20);
    EXPECT_EQ(ship->fishSmall, 5);
    const auto states = play::DecodeAll<SShipState>(observer.Received());
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].size, 2);
}

TEST_F(PortScreenTest, TheScreenClosesOnItsOkButtonAndOnTheWindowsCloseButton)
{
    // Without Enter held, EnterPort returns only because the OK press closed it; LB_Hold shows
    // that press was taken.
    play::PressAt(313, 485);
    EnterPort(7, 0);  // returns: OK took the press
    EXPECT_TRUE(LB_Hold);
    EXPECT_EQ(ship->gold, 25);

    play::ReleaseButton();
    // With CloseRequested already set, the loop ends before any frame, so the marker colour at
    // (300, 300) survives.
    CloseRequested = true;
    clear_to_color(buffer, makecol(1, 2, 3));
    EnterPort(7, 0);
    EXPECT_EQ(getpixel(buffer, 300, 300), makecol(1, 2, 3));
}

// A fresh Escape leaves the port screen; the window's close button ends the loop should the key not work.
TEST_F(PortScreenTest, AFreshEscapeLeavesThePortScreen)
{
    // The fresh Escape both closes the screen and is consumed, so no later key check sees it.
    key[KEY_ESC] = 1;
    clear_to_color(buffer, makecol(1, 2, 3));
    EnterPort(7, 0);
    EXPECT_NE(getpixel(buffer, 300, 300), makecol(1, 2, 3)) << "one frame was shown";
    EXPECT_TRUE(KeyStroke(KEY_ESC) == false && !KeyHeld(KEY_ESC)) << "the press is used: it opens no menu";
    EXPECT_EQ(ship->gold, 25);
}

// A click on an offer the ship cannot pay leaves a note under the offers, in the port screen's own words.
TEST_F(PortScreenTest, TooLittleGoldShowsANoteUnderTheOffers)
{
    // With 25 gold, the second offer (price 1500) cannot be paid, which sets the shop note.
    const CBuy* harpoon = GWorld.Buy[1];
    play::PressAt(harpoon->x + harpoon->width / 2, harpoon->y + harpoon->height / 2);
    key[KEY_ENTER] = 1;
    EnterPort(7, 0);
    EXPECT_EQ(ShopNote(), "Not enough gold (price 1500)");
    // The note must sit below the offers' bottom, 24 pixels of captions and a line of text.
    EXPECT_GE(ShopNoteY(), harpoon->y + harpoon->height + 24 + TextHeight(Font12)) << "under the captions";
    EXPECT_TRUE(play::TextShownAt(Font12, Cx, ShopNoteY(), ShopNote(), makecol(0, 0, 0), play::DialogColour(), false,
                                  true));
    key[KEY_ENTER] = 0;

    // The next visit starts without it.
    play::ReleaseButton();
    // A new visit, with the button released, must start with an empty note.
    key[KEY_ENTER] = 1;
    EnterPort(7, 0);
    EXPECT_EQ(ShopNote(), "");
}

TEST_F(PortScreenTest, APressAlreadyUsedSellsNothing)
{
    play::PressAt(IconX(0), IconY());
    // With the latch set, the icon click counts as already taken, so no fish are sold.
    LB_Hold = true;  // the press that opened the screen
    key[KEY_ENTER] = 1;
    EnterPort(7, 0);
    EXPECT_EQ(ship->fishSmall, 5);
    EXPECT_EQ(ship->gold, 25);
}

} // namespace
