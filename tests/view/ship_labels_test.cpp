// Names on the sea: each name at its ship and readable on any ground, the own ship's frame, and names kept whole
// on the visible sea wherever the ship lies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/map.h"
#include "game/ship.h"
#include "net/session.h"
#include "platform/text.h"
#include "screens/widgets.h"
#include "support/play_world.h"
#include "view/input.h"
#include "view/resources.h"
#include "view/ship_labels.h"

namespace {

using play::PlayTest;

const int White = 0xffffff;

// Relative luminance of a 32 bpp colour, as used for contrast ratios of text.
double Luminance(int c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(getr(c)) + 0.7152 * channel(getg(c)) + 0.0722 * channel(getb(c));
}

double Contrast(int a, int b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct STileRect {
    int x1, y1, x2, y2;
};

STileRect TileOf(const CShip& ship)
{
    const int x = ship.x * 64 - ofX, y = ship.y * 64 - ofY;
    return {x, y, x + 63, y + 63};
}

class LabelTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        GNet.PlayerID = 4;  // nobody's ship is this machine's unless a test says so
    }
    // The name drawn whole at its place, on the plate's own colour (read at the plate's corner).
    static ::testing::AssertionResult NameShown(size_t index, int colour)
    {
        const SLabelPlace p = ShipLabelPlace(index);
        if (!p.shown)
            return ::testing::AssertionFailure() << "no label for ship " << index;
        return play::TextShownAt(Font12, p.textX, p.textY, GWorld.GShip[index]->name, colour, getpixel(buffer, p.x1, p.y1),
                                 true);
    }
};

// Any ground, from the darkest tile to pure white (bright art, the hover highlight): the plate keeps white text
// at a contrast of at least 7 to 1.
class GroundTest : public LabelTest, public ::testing::WithParamInterface<int> {};

TEST_P(GroundTest, TheNameSitsAtTheBottomOfItsTileAndReadsOnAnyGround)
{
    const int ground = GetParam() < 4 ? getpixel(GTile[GetParam()], 0, 0) : White;
    clear_to_color(buffer, ground);
    CShip* ship = play::AddShip(4, 4, "Starbuck");

    DrawShipNames();

    const SLabelPlace p = ShipLabelPlace(0);
    const STileRect t = TileOf(*ship);
    ASSERT_TRUE(p.shown);
    EXPECT_GE(p.x1, t.x1);
    EXPECT_LE(p.x2, t.x2);
    EXPECT_LE(std::abs((p.x1 + p.x2) / 2 - (t.x1 + t.x2) / 2), 1) << "centred on the tile";
    EXPECT_EQ(p.y2, t.y2 - 2) << "just above the bottom edge of a frame";
    EXPECT_GT(p.y1, t.y1 + 32) << "in the lower half of the tile";
    EXPECT_TRUE(NameShown(0, White));
    const int plate = getpixel(buffer, p.x1, p.y1);
    EXPECT_GE(Contrast(White, plate), 7.0) << "plate " << getr(plate) << "," << getg(plate) << "," << getb(plate);
    EXPECT_EQ(getpixel(buffer, p.x2, p.y2), plate) << "one even plate";
    EXPECT_EQ(getpixel(buffer, p.x1 - 1, p.y1), ground) << "nothing beside the plate";
}

std::string GroundName(const ::testing::TestParamInfo<int>& info)
{
    static const char* const names[] = {"Land", "ShallowWater", "DeepWater", "Port", "White"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Grounds, GroundTest, ::testing::Values(Land, ShallowWater, DeepWater, Port, 4), GroundName);

TEST_F(LabelTest, EveryShipCarriesItsOwnNameAndShipsOnOneTileStack)
{
    const int ground = getpixel(GTile[DeepWater], 0, 0);
    clear_to_color(buffer, ground);
    play::AddShip(2, 3, "Ahab");
    play::AddShip(5, 6, "Stubb");
    play::AddShip(2, 3, "Flask");  // shares Ahab's tile

    DrawShipNames();

    for (size_t i = 0; i < GWorld.GShip.size(); ++i) {
        const SLabelPlace p = ShipLabelPlace(i);
        const STileRect t = TileOf(*GWorld.GShip[i]);
        EXPECT_TRUE(p.shown && p.x1 >= t.x1 && p.x2 <= t.x2 && p.y1 >= t.y1 && p.y2 <= t.y2) << GWorld.GShip[i]->name;
        EXPECT_TRUE(NameShown(i, White));
    }
    EXPECT_EQ(ShipLabelPlace(2).y2 + 1, ShipLabelPlace(0).y1) << "the later ship's name just above";
}

TEST_F(LabelTest, TheOwnShipWearsAFrameAndItsNameInTheFramesColour)
{
    const int ground = getpixel(GTile[ShallowWater], 0, 0);
    clear_to_color(buffer, ground);
    play::AddShip(2, 3, "Ahab");
    CShip* own = play::AddShip(5, 6, "Stubb");
    GNet.PlayerID = 1;

    DrawShipNames();

    const STileRect t = TileOf(*own);
    for (int inset = 0; inset < 2; ++inset) {
        EXPECT_EQ(getpixel(buffer, t.x1 + inset, t.y1 + 30), OwnShipColour());
        EXPECT_EQ(getpixel(buffer, t.x2 - inset, t.y1 + 30), OwnShipColour());
        EXPECT_EQ(getpixel(buffer, t.x1 + 30, t.y1 + inset), OwnShipColour());
        EXPECT_EQ(getpixel(buffer, t.x1 + 32, t.y2 - inset), OwnShipColour()) << "the name leaves the frame whole";
    }
    EXPECT_EQ(getpixel(buffer, t.x1 + 2, t.y1 + 30), ground) << "a frame, not a fill";
    const STileRect other = TileOf(*GWorld.GShip[0]);
    EXPECT_EQ(getpixel(buffer, other.x1, other.y1 + 30), ground) << "only the own ship is framed";
    EXPECT_TRUE(NameShown(1, OwnShipColour()));
    EXPECT_TRUE(NameShown(0, White));

    // Not to be taken for the reach overlays, the whale, the highlight or the top bar.
    for (int c : {makecol(0, 255, 0), makecol(255, 150, 0), makecol(200, 0, 0), White, makecol(140, 100, 63)})
        EXPECT_GT(std::abs(getr(c) - 255) + std::abs(getg(c) - 230) + std::abs(getb(c) - 0), 60);
}

struct SEdgeCase {
    const char* what;
    int x, y, ofX, ofY;
};

class EdgeTest : public LabelTest, public ::testing::WithParamInterface<SEdgeCase> {};

TEST_P(EdgeTest, ALongNameStaysWholeOnTheVisibleSeaBesideItsShip)
{
    const SEdgeCase& c = GetParam();
    const int ground = getpixel(GTile[ShallowWater], 0, 0);
    clear_to_color(buffer, ground);
    ofX = c.ofX;
    ofY = c.ofY;
    CShip* ship = play::AddShip(c.x, c.y, "Bartholomew Roberts of the Sea");  // the longest name a message carries
    ASSERT_GT(TextLength(Font12, ship->name), 128);

    DrawShipNames();

    const SLabelPlace p = ShipLabelPlace(0);
    const STileRect t = TileOf(*ship);
    ASSERT_TRUE(p.shown);
    EXPECT_GE(p.x1, 0);
    EXPECT_LE(p.x2, 626);
    EXPECT_GE(p.y1, 33);
    EXPECT_LE(p.y2, 599);
    EXPECT_TRUE(p.x1 <= t.x2 && t.x1 <= p.x2) << "still beside its ship";
    EXPECT_TRUE(NameShown(0, White));
    EXPECT_EQ(play::CountColour(627, 0, 799, 599, ground), 173 * 600) << "nothing under the panel";
    EXPECT_EQ(play::CountColour(0, 0, 626, 32, ground), 627 * 33) << "nothing under the top bar";
}

INSTANTIATE_TEST_SUITE_P(
    Edges, EdgeTest,
    ::testing::Values(SEdgeCase{"the left edge", 0, 5, 0, 0}, SEdgeCase{"partly under the panel", 9, 5, 0, 0},
                      SEdgeCase{"the right end of the sea", 14, 5, 320, 0},
                      SEdgeCase{"partly under the top bar", 5, 0, 0, 20},
                      SEdgeCase{"the bottom corner", 14, 14, 320, 340}),
    [](const ::testing::TestParamInfo<SEdgeCase>& info) { return play::CaseName(info.param.what); });

TEST_F(LabelTest, AShipOffTheVisibleSeaHasNoNameOnIt)
{
    clear_to_color(buffer, 0);
    play::AddShip(10, 5, "Ahab");  // under the panel: 640 to 703
    play::AddShip(5, 0, "Stubb");  // under the top bar once the view is 40 pixels down
    ofY = 40;
    GNet.PlayerID = 0;
    DrawShipNames();
    EXPECT_FALSE(ShipLabelPlace(0).shown);
    EXPECT_FALSE(ShipLabelPlace(1).shown);
    EXPECT_EQ(play::CountColour(0, 33, 626, 599, 0), 627 * 567) << "no name and no frame on the sea";
}

} // namespace
