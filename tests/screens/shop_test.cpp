// The shop offers: prices by size, what a purchase does to the ship, gold, the click latch, and the ship state
// that every purchase sends.
#include <gtest/gtest.h>

#include <string>

#include "game/buy.h"
#include "game/ship.h"
#include "net/session.h"
#include "screens/port_screen.h"
#include "screens/widgets.h"
#include "support/loopback_observer.h"
#include "support/play_world.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

using play::PlayTest;

// Fixture with one ship at (7, 0) and the world's two offers: the first is taken as the size offer
// and the second as the harpoon offer, which the first test confirms by their types.
class ShopTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        ship = play::AddShip(7, 0, "Queequeg");
        // Asserting in SetUp ends the test at once if the world holds any other number of offers,
        // so the reads of [0] and [1] below always find an element.
        ASSERT_EQ(GWorld.Buy.size(), 2u);
        sizeOffer = GWorld.Buy[0];
        harpoonOffer = GWorld.Buy[1];
    }

    // A fresh press in the middle of an offer's icon.
    static void PressOn(const CBuy* offer)
    {
        // Releasing first starts a new press, so a latch left by an earlier click cannot block
        // this one.
        play::ReleaseButton();
        // Aims at the icon's centre, which lies strictly inside it, since its edges do not take a
        // click.
        play::PressAt(offer->x + offer->width / 2, offer->y + offer->height / 2);
    }

    static void DrawOffers()
    {
        // One pass draws every offer in list order; the tests treat one pass as one frame, and
        // drawing is also where prices are refreshed and clicks are handled.
        for (CBuy* offer : GWorld.Buy)
            DrawOffer(*offer);
    }

    // Points into GWorld, which owns the ship and offers; the fixture never frees them.
    CShip* ship = nullptr;
    CBuy* sizeOffer = nullptr;
    CBuy* harpoonOffer = nullptr;
};

TEST_F(ShopTest, TheOffersStandAtTheirPlacesWithTheirPriceStrips)
{
    EXPECT_EQ(sizeOffer->type, BuySize);
    EXPECT_EQ(sizeOffer->x, 173);
    EXPECT_EQ(sizeOffer->y, 220);
    EXPECT_EQ(harpoonOffer->type, BuyHarpoon);
    EXPECT_EQ(harpoonOffer->x, 263);
    EXPECT_EQ(harpoonOffer->y, 220);

    // Puts the pointer right of both icons, so neither offer is under it while it is drawn.
    mouse_x = 700;
    DrawOffers();
    const int strip = makecol(151, 115, 60);
    const int h = play::BuyIconSize;
    // The icon's top left and bottom right pixels both show its colour.
    EXPECT_EQ(getpixel(buffer, 173, 220), play::BuyIconColour());
    EXPECT_EQ(getpixel(buffer, 173 + h - 1, 220 + h - 1), play::BuyIconColour());
    // The strip runs from the icon's bottom for 21 rows, as wide as the icon.
    EXPECT_EQ(getpixel(buffer, 173, 220 + h), strip);
    EXPECT_EQ(getpixel(buffer, 173 + h - 1, 220 + h + 20), strip);
    // One column right of the icon the buffer is still 0, so the strip is exactly as wide as the
    // icon.
    EXPECT_EQ(getpixel(buffer, 173 + h, 220 + h), 0);
    // Row 21 below the icon is 0 again, which ends the strip at 21 rows.
    EXPECT_EQ(getpixel(buffer, 173, 220 + h + 21), 0);
    // At size 1 the size offer costs 500 and the harpoon 1500, each centred over its own icon.
    EXPECT_TRUE(play::TextShownAt(Font12, 173 + h / 2, 220 + h + 5, "500", makecol(0, 0, 0), strip, false, true));
    EXPECT_TRUE(play::TextShownAt(Font12, 263 + h / 2, 220 + h + 5, "1500", makecol(0, 0, 0), strip, false, true));
}

// Under each price, what the offer is, in the price's font and colour on the ground of the dialog.
TEST_F(ShopTest, EachOfferSaysWhatItIsUnderItsPrice)
{
    struct Case {
        const CBuy* offer;
        const char* caption;
    };
    const Case cases[] = {{GWorld.Buy[0], "Bigger ship"}, {GWorld.Buy[1], "Harpoon"}};
    mouse_x = 700;
    clear_to_color(buffer, play::DialogColour());
    DrawOffers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_TRUE(play::TextShownAt(Font12, c.offer->x + c.offer->width / 2, c.offer->y + c.offer->height + 24,
                                      c.caption, makecol(0, 0, 0), play::DialogColour(), false, true));
    }
}

// Prices come from the ship's size at draw time: for size 3 the bigger ship costs 1500 and the
// harpoon 2500.
TEST_F(ShopTest, PricesFollowTheSize)
{
    mouse_x = 700;
    for (short size = 1; size <= 5; ++size) {
        ship->size = size;
        DrawOffers();
        EXPECT_EQ(sizeOffer->price, 500 * size);
        EXPECT_EQ(harpoonOffer->price, 500 * size + 1000);
    }
}

// One upgrade step: the size bought from, its price (also the starting gold), and the maxima the
// new size must give.
struct SUpgradeCase {
    short from;
    int price, hull, ap, cargoMax, catchMax;
};

class UpgradeTest : public ShopTest, public ::testing::WithParamInterface<SUpgradeCase> {};

// Gold equal to the price must end at 0, and ap starting at 0 must end at the new maximum; fish,
// cargo, harpoons and position must be left as they were.
TEST_P(UpgradeTest, ABiggerShipGetsTheValuesOfItsNewSize)
{
    const SUpgradeCase& c = GetParam();
    ship->size = c.from;
    ship->gold = c.price;
    ship->ap = 0;
    ship->fishSmall = 3;
    ship->fishOther = 2;
    ship->cargo = 5;
    PressOn(sizeOffer);
    DrawOffer(*sizeOffer);

    EXPECT_EQ(ship->gold, 0);
    EXPECT_EQ(ship->size, c.from + 1);
    EXPECT_EQ(ship->hullMax, c.hull);
    EXPECT_EQ(ship->hull, c.hull);
    EXPECT_EQ(ship->apMax, c.ap);
    EXPECT_EQ(ship->ap, c.ap);
    EXPECT_EQ(ship->cargoMax, c.cargoMax);
    EXPECT_EQ(ship->catchMax, c.catchMax);
    EXPECT_EQ(ship->fishSmall, 3);
    EXPECT_EQ(ship->fishOther, 2);
    EXPECT_EQ(ship->cargo, 5);
    EXPECT_EQ(ship->harpoons, 0);
    EXPECT_EQ(ship->x, 7);
    EXPECT_EQ(ship->y, 0);
}

// Each step adds 15 hull, 1 action point, 10 cargo and 5 catch, and costs 500 per current size;
// from size 2, for example, it costs 1000 and gives 45, 4, 30 and 15.
INSTANTIATE_TEST_SUITE_P(Sizes, UpgradeTest,
                         ::testing::Values(SUpgradeCase{1, 500, 30, 3, 20, 10}, SUpgradeCase{2, 1000, 45, 4, 30, 15},
                                           SUpgradeCase{3, 1500, 60, 5, 40, 20}, SUpgradeCase{4, 2000, 75, 6, 50, 25}));

// 499 is one short of the size price and 1499 one short of the harpoon price; neither buys, the
// press is not latched, and no message goes out.
TEST_F(ShopTest, TooLittleGoldBuysNothingAndLeavesThePressOpen)
{
    play::CLoopbackObserver observer;
    ASSERT_TRUE(observer.Start());
    ship->gold = 499;
    PressOn(sizeOffer);
    DrawOffer(*sizeOffer);
    EXPECT_EQ(ship->gold, 499);
    EXPECT_EQ(ship->size, 1);
    EXPECT_FALSE(LB_Hold);

    ship->gold = 1499;
    PressOn(harpoonOffer);
    DrawOffer(*harpoonOffer);
    EXPECT_EQ(ship->harpoons, 0);
    EXPECT_TRUE(observer.Received().empty());
}

// A click that the gold does not cover says so with the price; a purchase clears the note.
TEST_F(ShopTest, TooLittleGoldSaysSoWithThePrice)
{
    struct Case {
        const char* what;
        bool harpoon;
        int gold;
        const char* note;
    };
    // The third case has gold exactly equal to the price; it buys, and the note stays empty.
    const Case cases[] = {
        {"a bigger ship for 500 with 499", false, 499, "Not enough gold (price 500)"},
        {"a harpoon for 1500 with 1499", true, 1499, "Not enough gold (price 1500)"},
        {"a bigger ship for 500 with 500", false, 500, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the note before each case, so each expectation sees only that case's own click.
        ForgetShopNote();
        ship->size = 1;
        ship->gold = c.gold;
        CBuy* offer = c.harpoon ? harpoonOffer : sizeOffer;
        PressOn(offer);
        DrawOffer(*offer);
        EXPECT_EQ(ShopNote(), c.note);
    }
    // A failed click sets the note, and the purchase after it must empty it again.
    ship->size = 1;
    ship->gold = 0;
    PressOn(sizeOffer);
    DrawOffer(*sizeOffer);
    ship->gold = 500;
    PressOn(sizeOffer);
    DrawOffer(*sizeOffer);
    EXPECT_EQ(ShopNote(), "") << "a purchase clears the note";
}

// 1600 minus the 1500 harpoon price leaves 100, while the size-1 maxima stay at 2, 2, 10 and 5.
TEST_F(ShopTest, AHarpoonAddsOneHarpoonAndNothingElse)
{
    ship->gold = 1600;
    PressOn(harpoonOffer);
    DrawOffer(*harpoonOffer);
    EXPECT_EQ(ship->gold, 100);
    EXPECT_EQ(ship->harpoons, 1);
    EXPECT_EQ(ship->size, 1);
    EXPECT_EQ(ship->hullMax, 2);
    EXPECT_EQ(ship->apMax, 2);
    EXPECT_EQ(ship->cargoMax, 10);
    EXPECT_EQ(ship->catchMax, 5);
}

// Five frames of one held press buy only once; a new press then buys again at the new price, 9500
// minus 1000 leaving 8500.
TEST_F(ShopTest, OnePressBuysOnceAndEachPurchaseSendsOneShipState)
{
    play::CLoopbackObserver observer;
    ASSERT_TRUE(observer.Start());
    ship->gold = 10000;
    PressOn(sizeOffer);
    for (int frame = 0; frame < 5; ++frame) {  // the button stays down
        // Pressing again at the same point each frame keeps the button down without a release, so
        // the latch stays set.
        play::PressAt(mouse_x, mouse_y);
        DrawOffers();
    }
    EXPECT_EQ(ship->size, 2);
    EXPECT_EQ(ship->gold, 9500);
    // The next pass already shows the prices of the new size.
    EXPECT_EQ(sizeOffer->price, 1000);
    EXPECT_EQ(harpoonOffer->price, 2000);

    PressOn(sizeOffer);
    DrawOffers();
    EXPECT_EQ(ship->size, 3);
    EXPECT_EQ(ship->gold, 8500);

    // One ship state per purchase, so two; the second already carries the size-3 hull of 45.
    const auto states = play::DecodeAll<SShipState>(observer.Received());
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].size, 2);
    EXPECT_EQ(states[0].gold, 9500);
    EXPECT_EQ(states[1].size, 3);
    EXPECT_EQ(states[1].gold, 8500);
    EXPECT_EQ(states[1].hullMax, 45);
}

// Points on the strip, on the icon's left and top edges and just past its right edge buy nothing
// and leave the press unlatched.
TEST_F(ShopTest, OnlyTheInsideOfTheIconTakesTheClick)
{
    ship->gold = 10000;
    const int h = play::BuyIconSize;
    const int points[][2] = {{173 + 10, 220 + h + 10},  // the price strip
                             {173, 250},                // the icon's left edge
                             {173 + h, 250},            // just right of the icon
                             {200, 220}};               // the icon's top edge
    for (const auto& p : points) {
        play::ReleaseButton();
        play::PressAt(p[0], p[1]);
        DrawOffer(*sizeOffer);
        EXPECT_EQ(ship->size, 1) << p[0] << "," << p[1];
        EXPECT_FALSE(LB_Hold);
    }
    play::ReleaseButton();
    // One pixel in from the icon's top left corner is inside, so this click buys.
    play::PressAt(174, 221);
    DrawOffer(*sizeOffer);
    EXPECT_EQ(ship->size, 2);
}

} // namespace
