/*
 * Checks the 15-by-15 tile grid on its own and the mapping from pointer pixels to the selected
 * tile. Terrain tests build a bare CMap and inspect its `tiles` array directly. Hover tests use
 * the SeaTest fixture's world and drive HoverThink through globals: they set `mouse_x`, `mouse_y`,
 * `ofX` and `ofY` first, call HoverThink, then read `stSelected`. `stSelected` is shared between
 * calls, so a call that selects nothing leaves the earlier selection in place. The hover test
 * depends on this.
 */
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <memory>
#include <string>

#include "game/map.h"
#include "net/session.h"
#include "screens/widgets.h"
#include "support/sea_world.h"
#include "view/input.h"
#include "view/resources.h"

namespace {

// Names parameterised cases after their description, with every character a test name cannot hold as '_'.
auto CaseName()
{
    // Returns a generic lambda, so one helper names cases for any parameter type that has a `what`
    // field.
    return [](const auto& info) {
        std::string name = info.param.what;
        // The cast to unsigned char is needed because isalnum is undefined for negative char
        // values other than EOF.
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    };
}

using sea::SeaTest;

// --- Terrain operations on a bare map -------------------------------------------------------------------------

TEST(CMapTest, ConstructorGivesEveryTileItsPositionAndTheKind)
{
    auto map = std::make_unique<CMap>(DeepWater);
    // Every tile must know its own coordinates, because x is the first index and y the second; a
    // transposed fill would fail off the diagonal.
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            EXPECT_EQ(map->tiles[x][y].x, x);
            EXPECT_EQ(map->tiles[x][y].y, y);
            EXPECT_EQ(map->tiles[x][y].type, DeepWater);
        }
    }
}

// Kinds of the whole grid after one FloodRect on a land map.
struct SFloodCase {
    const char* what;
    int left, top, w, h;
    int x0, y0, x1, y1; // the tiles expected to change, half-open; empty when x0 == x1
};

class FloodRectTest : public ::testing::TestWithParam<SFloodCase> {};

TEST_P(FloodRectTest, ChangesExactlyTheTilesInsideTheClippedRectangle)
{
    const SFloodCase& c = GetParam();
    CMap map(Land);
    // The arguments are left, top, width, height, then the kind; the map starts as all Land, so
    // any tile left unchanged still reads Land.
    map.FloodRect(c.left, c.top, c.w, c.h, ShallowWater);
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            // The expected region is half-open, so "one tile" at (14, 14) uses x1 = y1 = 15; cases
            // with x0 == x1 make this false for every tile.
            const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
            EXPECT_EQ(map.tiles[x][y].type, inside ? ShallowWater : Land) << c.what << " at " << x << "," << y;
            EXPECT_EQ(map.tiles[x][y].x, x);
            EXPECT_EQ(map.tiles[x][y].y, y);
        }
    }
}

// Clipping cases: for (-2, -3, 5, 5), columns -2..2 and rows -3..1 clip to columns 0..2 and rows
// 0..1, which gives x1 = 3 and y1 = 2. A zero or negative size changes nothing. A width and height
// of INT_MAX from (10, 10) still stop at the grid's edge.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, FloodRectTest,
    ::testing::Values(SFloodCase{"centre square", 4, 4, 7, 7, 4, 4, 11, 11},
                      SFloodCase{"inside the ring", 1, 1, 13, 13, 1, 1, 14, 14},
                      SFloodCase{"whole grid", 0, 0, 15, 15, 0, 0, 15, 15},
                      SFloodCase{"one tile", 14, 14, 1, 1, 14, 14, 15, 15},
                      SFloodCase{"zero width", 3, 3, 0, 5, 0, 0, 0, 0},
                      SFloodCase{"negative height", 3, 3, 5, -2, 0, 0, 0, 0},
                      SFloodCase{"over the top left edge", -2, -3, 5, 5, 0, 0, 3, 2},
                      SFloodCase{"over the bottom right edge", 12, 13, 10, 10, 12, 13, 15, 15},
                      SFloodCase{"far outside", 20, 20, 5, 5, 0, 0, 0, 0},
                      SFloodCase{"huge size", 10, 10, 2147483647, 2147483647, 10, 10, 15, 15}),
    CaseName());

TEST(CMapTest, SetTileChangesOneTileAndIgnoresCoordinatesOutsideTheGrid)
{
    CMap map(Land);
    map.SetTile(7, 0, Port);
    // Each pair is out of range on one axis or both, and the test expects every one of these calls
    // to be ignored.
    for (auto xy : {std::pair{-1, 0}, {15, 3}, {3, -1}, {3, 15}, {-100, 200}})
        map.SetTile(xy.first, xy.second, DeepWater);
    // Only the Port written at (7, 0) may differ from Land; a stray write would show up as
    // DeepWater.
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 15; ++y)
            EXPECT_EQ(map.tiles[x][y].type, (x == 7 && y == 0) ? Port : Land) << x << "," << y;
}

TEST(CMapTest, AtNamesTheTileOrNullOutsideTheGrid)
{
    CMap map(Land);
    EXPECT_EQ(map.At(0, 0), &map.tiles[0][0]);
    // (14, 3) and (3, 14) are different tiles, so these two checks fail if At swaps x and y.
    EXPECT_EQ(map.At(14, 3), &map.tiles[14][3]);
    EXPECT_EQ(map.At(3, 14), &map.tiles[3][14]);
    EXPECT_EQ(map.At(-1, 0), nullptr);
    EXPECT_EQ(map.At(15, 0), nullptr);
    EXPECT_EQ(map.At(0, -1), nullptr);
    EXPECT_EQ(map.At(0, 15), nullptr);
}

TEST(CMapTest, InitFishGivesTheBandsInFieldOrderAndLeavesLandAndPortsAlone)
{
    CMap map(Land);
    map.SetTile(1, 1, ShallowWater);
    map.SetTile(2, 2, DeepWater);
    map.SetTile(3, 3, Port);
    // A value preset on the port shows that InitFish skips ports; 7 is just a mark to look for.
    map.tiles[3][3].otherLimit = 7; // a port's fields are not the map's business
    map.InitFish();

    const STile& s = map.tiles[1][1];
    // The limits are compared in field order. On shallow water, small fish lie below 42, other
    // fish below 85 and large fish below 99, as in the fishing band cases. Deep water gets 0, 30
    // and 70, with a shallowSmallLimit of 200, which is above any roll.
    EXPECT_EQ((std::array<short, 4>{s.deepSmallLimit, s.otherLimit, s.largeLimit, s.shallowSmallLimit}),
              (std::array<short, 4>{0, 85, 99, 42}));
    const STile& d = map.tiles[2][2];
    EXPECT_EQ((std::array<short, 4>{d.deepSmallLimit, d.otherLimit, d.largeLimit, d.shallowSmallLimit}),
              (std::array<short, 4>{0, 30, 70, 200}));
    EXPECT_EQ(map.tiles[3][3].otherLimit, 7);
    // Land tiles keep their zero limits.
    EXPECT_EQ(map.tiles[0][0].otherLimit, 0);
    EXPECT_EQ(map.tiles[0][0].largeLimit, 0);
}

// --- Hover selection -----------------------------------------------------------------------------------------

struct SHoverCase {
    const char* what;
    // mx and my are pointer pixels, and ox and oy are the scroll offsets added to them.
    int mx, my, ox, oy;
    int col, row; // expected selection; -1 when the earlier selection (tile 2,2) must stay
};

class HoverTest : public SeaTest, public ::testing::WithParamInterface<SHoverCase> {};

TEST_P(HoverTest, SelectsTheTileUnderThePointerOnlyInsideTheMapView)
{
    const SHoverCase& c = GetParam();
    // Selecting (2, 2) first lets the cases that expect -1 show that the old selection survives.
    STile* before = GWorld.Map->At(2, 2);
    stSelected = before;
    mouse_x = c.mx;
    mouse_y = c.my;
    ofX = c.ox;
    ofY = c.oy;
    HoverThink(*GWorld.Map);
    if (c.col < 0)
        EXPECT_EQ(stSelected, before) << c.what;
    else
        EXPECT_EQ(stSelected, GWorld.Map->At(c.col, c.row)) << c.what;
}

// In every case the world pixel is pointer + offset, and the tile is that value divided by 64. For
// example, 100 + 320 = 420 gives column 6. World pixels at multiples of 64 are edge lines, so 128
// and 108 + 20 select nothing. x = 635 and beyond is the panel, and y = 32 and above is the top
// bar. 620 + 340 = 960 is the map's right edge line, and 619 + 340 = 959 is the last pixel of
// column 14.
INSTANTIATE_TEST_SUITE_P(
    Pointer, HoverTest,
    ::testing::Values(SHoverCase{"inside a tile", 100, 100, 0, 0, 1, 1},
                      SHoverCase{"first pixel after an edge", 65, 65, 0, 0, 1, 1},
                      SHoverCase{"last pixel before an edge", 127, 127, 0, 0, 1, 1},
                      SHoverCase{"vertical edge line", 128, 100, 0, 0, -1, -1},
                      SHoverCase{"horizontal edge line", 100, 128, 0, 0, -1, -1},
                      SHoverCase{"edge line after scrolling", 108, 100, 20, 0, -1, -1},
                      SHoverCase{"scrolled view", 100, 100, 320, 340, 6, 6},
                      SHoverCase{"last column of the map view", 634, 100, 0, 0, 9, 1},
                      SHoverCase{"side panel", 635, 100, 0, 0, -1, -1},
                      SHoverCase{"far right", 799, 300, 0, 0, -1, -1},
                      SHoverCase{"top bar", 100, 32, 0, 0, -1, -1},
                      SHoverCase{"just below the top bar", 100, 33, 0, 0, 1, 0},
                      SHoverCase{"beyond the map's right edge", 630, 100, 340, 0, -1, -1},
                      SHoverCase{"map's right edge line", 620, 100, 340, 0, -1, -1},
                      SHoverCase{"last world pixel", 619, 599, 340, 360, 14, 14},
                      SHoverCase{"beyond the map's bottom edge", 100, 590, 0, 380, -1, -1}),
    CaseName());

TEST_F(SeaTest, NoSelectionBeforeThePointerWasOverTheMapAndItStaysWhenThePointerLeaves)
{
    // A fresh SeaTest starts with no selection.
    EXPECT_EQ(stSelected, nullptr);
    mouse_x = 700; // over the panel
    mouse_y = 300;
    HoverThink(*GWorld.Map);
    EXPECT_EQ(stSelected, nullptr);
    // x = 64 is an edge line, so it selects nothing even inside the view.
    mouse_x = 64; // on an edge line
    HoverThink(*GWorld.Map);
    EXPECT_EQ(stSelected, nullptr);

    // (200, 200) with no scroll selects tile (3, 3), because 200 / 64 = 3.
    mouse_x = 200;
    mouse_y = 200;
    HoverThink(*GWorld.Map);
    ASSERT_EQ(stSelected, GWorld.Map->At(3, 3));
    // Moving over the panel and then over the top bar must both leave (3, 3) selected.
    mouse_x = 700;
    HoverThink(*GWorld.Map);
    EXPECT_EQ(stSelected, GWorld.Map->At(3, 3));
    mouse_x = 200;
    mouse_y = 10;
    HoverThink(*GWorld.Map);
    EXPECT_EQ(stSelected, GWorld.Map->At(3, 3));
}

} // namespace
