/*
 * Tests for how the world is drawn. They cover cutting a tileset sheet into four 64 by 64 tiles,
 * drawing the terrain at a view offset (ofX, ofY), and drawing ports and ships masked. They also
 * cover brightening the selected tile and shading the reach overlay around the ship to move. Each
 * test draws into the global buffer and compares pixels with TileColour of the fixture's map: a
 * land ring, shallow water, a deep square from tile (4,4), and ports at (7,0) and (0,7) on a map
 * 960 pixels across.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "game/map.h"
#include "game/port.h"
#include "game/ship.h"
#include "game/whale.h"
#include "platform/blend.h"
#include "support/sea_world.h"
#include "view/world_draw.h"

namespace {

using sea::SeaTest;
using sea::TileColour;

// --- Cutting the tileset -------------------------------------------------------------------------------------

// A sheet whose 64 by 64 cells, read row by row, are filled with cell colours 0, 1, 2, ...; pixels outside the
// whole cells get a colour of their own.
int CellColour(int k)
{
    // Cell 3, for example, gets colour (130, 110, 110).
    return makecol(10 + 40 * k, 200 - 30 * k, 50 + 20 * k);
}

std::string WriteSheet(const sea::TempDir& dir, const std::string& name, int w, int h)
{
    BITMAP* sheet = create_bitmap(w, h);
    clear_to_color(sheet, makecol(255, 255, 255));
    int k = 0;
    // Only cells that fit whole are filled: 130 by 190 gives two columns and two rows, cells 0 to
    // 3, and the leftover strips stay white.
    for (int r = 0; (r + 1) * 64 <= h; ++r)
        for (int c = 0; (c + 1) * 64 <= w; ++c)
            rectfill(sheet, c * 64, r * 64, c * 64 + 63, r * 64 + 63, CellColour(k++));
    const std::string path = dir.File(name);
    const bool saved = save_bitmap(path.c_str(), sheet, nullptr) == 0;
    destroy_bitmap(sheet);
    // An empty path tells the caller the save failed.
    return saved ? path : std::string();
}

struct SSheetCase {
    const char* what;
    int w, h;
    bool ok;
};

class TilesetTest : public SeaTest, public ::testing::WithParamInterface<SSheetCase> {};

TEST_P(TilesetTest, CutsFourWholeCellsRowByRow)
{
    const SSheetCase& c = GetParam();
    sea::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string path = WriteSheet(dir, "tileset.bmp", c.w, c.h);
    ASSERT_FALSE(path.empty());

    // Sheets with at least four whole cells load, and the first four in row order become tiles 0
    // to 3. In "two rows of two", tile 2 is the cell at (0,64). A 128 by 127 sheet has no whole
    // row, so it has no cells.
    ASSERT_EQ(LoadTilesFrom(path.c_str()), c.ok) << c.what;
    for (int k = 0; k < 4; ++k) {
        if (!c.ok) {
            EXPECT_EQ(GTile[k], nullptr) << c.what << ": no half-filled tile set is left behind";
            continue;
        }
        ASSERT_NE(GTile[k], nullptr) << c.what;
        EXPECT_EQ(GTile[k]->w, 64);
        EXPECT_EQ(GTile[k]->h, 64);
        EXPECT_EQ(sea::CountColour(GTile[k], 0, 0, 63, 63, CellColour(k)), 64 * 64) << c.what << " cell " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, TilesetTest,
                         ::testing::Values(SSheetCase{"one row of four", 256, 64, true},
                                           SSheetCase{"two rows of two", 128, 128, true},
                                           SSheetCase{"spare columns", 300, 64, true},
                                           SSheetCase{"spare rows and columns", 130, 190, true},
                                           SSheetCase{"five cells", 320, 64, true},
                                           SSheetCase{"three cells", 192, 64, false},
                                           SSheetCase{"one cell", 64, 64, false},
                                           SSheetCase{"too narrow for a cell", 63, 256, false},
                                           SSheetCase{"one row of two", 128, 127, false}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so spaces
                             // and hyphens become underscores.
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (ch == ' ' || ch == '-')
                                     ch = '_';
                             return name;
                         });

TEST_F(SeaTest, MissingTilesetFailsAndLeavesNoTiles)
{
    sea::TempDir dir;
    EXPECT_FALSE(LoadTilesFrom(dir.File("nothing.bmp").c_str()));
    for (BITMAP* tile : GTile)
        EXPECT_EQ(tile, nullptr);
}

// LoadTiles reads the game's own file name relative to the working directory.
TEST_F(SeaTest, LoadTilesReadsDataTilesetFromTheWorkingDirectory)
{
    sea::TempDir dir;
    ASSERT_TRUE(dir.ok());
    // LoadTiles takes a relative path, so the test builds data/tileset.bmp in a temporary
    // directory and switches there only around each call, switching back before any result is
    // checked.
    ASSERT_EQ(mkdir(dir.File("data").c_str(), 0700), 0);
    ASSERT_FALSE(WriteSheet(dir, "data/tileset.bmp", 256, 64).empty());

    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    const bool loaded = LoadTiles();
    ASSERT_EQ(chdir(here), 0);

    ASSERT_TRUE(loaded);
    EXPECT_EQ(getpixel(GTile[3], 10, 10), CellColour(3));

    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    remove("data/tileset.bmp");
    // With the file removed, the same call must fail.
    const bool loadedWithout = LoadTiles();
    ASSERT_EQ(chdir(here), 0);
    EXPECT_FALSE(loadedWithout);
}

// --- Terrain, ports, ships, selection ------------------------------------------------------------------------

class TerrainViewTest : public SeaTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

// Every screen pixel shows the tile that lies under it in the world at this view offset.
TEST_P(TerrainViewTest, EveryPixelShowsTheTileUnderIt)
{
    ofX = GetParam().first;
    ofY = GetParam().second;
    DrawMap(*GWorld.Map, 0, 0);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const int wx = x + ofX, wy = y + ofY;
            // World pixels at 960 or beyond lie past the last tile and must stay 0. At offset
            // (320,340), screen (700,599) is world (1020,939), outside the map.
            const int expected = (wx < 960 && wy < 960) ? TileColour(GWorld.Map->At(wx / 64, wy / 64)->type) : 0;
            ASSERT_EQ(getpixel(buffer, x, y), expected) << "screen " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Offsets, TerrainViewTest,
                         ::testing::Values(std::pair{0, 0}, std::pair{100, 50}, std::pair{320, 340},
                                           std::pair{20, 0}));

TEST_F(SeaTest, TerrainCornersAtAScrolledView)
{
    ofX = 100;
    ofY = 50;
    DrawMap(*GWorld.Map, 0, 0);
    // The deep square starts at world (256, 256), screen (156, 206).
    EXPECT_EQ(getpixel(buffer, 156, 206), TileColour(DeepWater));
    EXPECT_EQ(getpixel(buffer, 155, 206), TileColour(ShallowWater));
    EXPECT_EQ(getpixel(buffer, 156, 205), TileColour(ShallowWater));
    // Tile (1, 1) starts at screen (-36, 14); above it lies the land ring.
    EXPECT_EQ(getpixel(buffer, 0, 14), TileColour(ShallowWater));
    EXPECT_EQ(getpixel(buffer, 0, 13), TileColour(Land));
    // Port Royale's tile (7, 0) covers screen x 348 to 411 in the first 14 rows.
    EXPECT_EQ(sea::CountColour(buffer, 348, 0, 411, 13, TileColour(Port)), 64 * 14);
    EXPECT_EQ(getpixel(buffer, 347, 5), TileColour(Land));
    EXPECT_EQ(getpixel(buffer, 412, 5), TileColour(Land));
}

TEST_F(SeaTest, TerrainWithAnOffsetArgumentIsShiftedToo)
{
    // The offset arguments add to the screen position, so land tile (0,0) starts at (10,20), and
    // (74,84) is world (64,64), the shallow tile (1,1).
    DrawMap(*GWorld.Map, 10, 20);
    EXPECT_EQ(getpixel(buffer, 9, 30), 0);
    EXPECT_EQ(getpixel(buffer, 10, 19), 0);
    EXPECT_EQ(getpixel(buffer, 10, 20), TileColour(Land));
    EXPECT_EQ(getpixel(buffer, 74, 84), TileColour(ShallowWater));
}

TEST_F(SeaTest, PortImageShowsOverLandWithItsMaskedPixelsLeftOut)
{
    // A port image with a see-through border, drawn over plain land.
    rectfill(GTile[Port], 0, 0, 63, 7, makecol(255, 0, 255));
    clear_to_color(buffer, TileColour(Land));
    ofX = 20;
    DrawPorts();
    for (const auto* port : GWorld.GPort) {
        const int sx = port->x * 64 - ofX, sy = port->y * 64;
        if (sx < 0 || sx + 63 >= 800 || sy + 63 >= 600)
            continue; // off screen at this view
        // Rows 8 to 63 of the port square, 56 rows of 64 pixels, show the port image.
        EXPECT_EQ(sea::CountColour(buffer, sx, sy + 8, sx + 63, sy + 63, TileColour(Port)), 64 * 56);
        EXPECT_EQ(sea::CountColour(buffer, sx, sy, sx + 63, sy + 7, TileColour(Land)), 64 * 8);
    }
    // Royale (7, 0) and Aviles (0, 7) are on screen at this view.
    EXPECT_EQ(getpixel(buffer, 7 * 64 - 20 + 30, 40), TileColour(Port));
    // Aviles starts at screen x -20, so the loop skips it, and its visible part is checked here at
    // one pixel instead.
    EXPECT_EQ(getpixel(buffer, 0, 7 * 64 + 30), TileColour(Port));
}

TEST_F(SeaTest, ShipsAreDrawnMaskedOnTheirTilesLaterOnesOnTop)
{
    CShip* a = sea::AddShip(2, 3);
    // a and b share tile (2,3), and b, added later, must cover a where its unmasked pixels fall.
    CShip* b = sea::AddShip(2, 3);
    CShip* c = sea::AddShip(5, 1);
    BShip[a->id] = create_bitmap(40, 40);
    clear_to_color(BShip[a->id], makecol(250, 250, 0));
    BShip[b->id] = create_bitmap(20, 20);
    clear_to_color(BShip[b->id], makecol(0, 250, 250));
    rectfill(BShip[b->id], 0, 0, 19, 4, makecol(255, 0, 255)); // see-through top rows
    (void)c;                                                // no sprite: a plain square

    clear_to_color(buffer, TileColour(ShallowWater));
    DrawShips();
    const int ax = 2 * 64, ay = 3 * 64;
    EXPECT_EQ(getpixel(buffer, ax + 30, ay + 30), makecol(250, 250, 0));
    EXPECT_EQ(getpixel(buffer, ax + 10, ay + 10), makecol(0, 250, 250));
    EXPECT_EQ(getpixel(buffer, ax + 10, ay + 2), makecol(250, 250, 0)) << "masked pixels show the ship below";
    // Sprites are drawn at their own size from the tile's top-left corner: the 40-pixel sprite
    // ends before x 45.
    EXPECT_EQ(getpixel(buffer, ax + 45, ay + 10), TileColour(ShallowWater));
    EXPECT_NE(getpixel(buffer, 5 * 64 + 32, 1 * 64 + 32), TileColour(ShallowWater)) << "a ship without a sprite";
}

TEST_F(SeaTest, HighlightBrightensTheSelectedTileAndNothingElse)
{
    DrawMap(*GWorld.Map, 0, 0);
    BITMAP* plain = create_bitmap(800, 600);
    blit(buffer, plain, 0, 0, 0, 0, 800, 600);

    stSelected = GWorld.Map->At(5, 6);
    DrawSelected();
    const int sx = 5 * 64, sy = 6 * 64;
    // Every ninth pixel of the square is sampled, and all three channels must rise.
    for (int y = sy; y < sy + 64; y += 9) {
        for (int x = sx; x < sx + 64; x += 9) {
            const int before = getpixel(plain, x, y), after = getpixel(buffer, x, y);
            EXPECT_GT(sea::Red(after), sea::Red(before));
            EXPECT_GT(sea::Green(after), sea::Green(before));
            EXPECT_GT(sea::Blue(after), sea::Blue(before));
        }
    }
    // Around the square, and in the whole map view left of the panel, nothing changed.
    for (int y = 33; y < 600; ++y) {
        for (int x = 0; x < 620; ++x) {
            if (x < sx || x >= sx + 64 || y < sy || y >= sy + 64) {
                ASSERT_EQ(getpixel(buffer, x, y), getpixel(plain, x, y)) << x << "," << y;
            }
        }
    }
    destroy_bitmap(plain);
}

TEST_F(SeaTest, HighlightBrightensAShipAndTheWhaleOnTheTile)
{
    CShip* ship = sea::AddShip(4, 4);
    BShip[ship->id] = create_bitmap(32, 32);
    clear_to_color(BShip[ship->id], makecol(90, 60, 30));
    GWorld.Whale->x = 5;
    GWorld.Whale->y = 4;
    stSelected = GWorld.Map->At(4, 4);
    DrawMap(*GWorld.Map, 0, 0);
    DrawWhale(*GWorld.Whale);
    DrawShips();
    DrawSelected();
    // The ship sprite is (90,60,30), so red and blue above those values show the brightening is
    // drawn over the ship.
    const int onShip = getpixel(buffer, 4 * 64 + 10, 4 * 64 + 10);
    EXPECT_GT(sea::Red(onShip), 90);
    EXPECT_GT(sea::Blue(onShip), 30);

    stSelected = GWorld.Map->At(5, 4);
    // The whale is drawn again before the second selection is highlighted.
    DrawWhale(*GWorld.Whale);
    DrawSelected();
    const int onWhale = getpixel(buffer, 5 * 64 + 10, 4 * 64 + 10);
    EXPECT_GT(sea::Red(onWhale), 200);
    EXPECT_GT(sea::Green(onWhale), 0);
}

TEST_F(SeaTest, NothingIsHighlightedWithoutASelection)
{
    DrawMap(*GWorld.Map, 0, 0);
    BITMAP* plain = create_bitmap(800, 600);
    blit(buffer, plain, 0, 0, 0, 0, 800, 600);
    // Every third pixel in each direction is compared with the plain copy.
    DrawSelected();
    for (int y = 0; y < 600; y += 3)
        for (int x = 0; x < 800; x += 3)
            ASSERT_EQ(getpixel(buffer, x, y), getpixel(plain, x, y));
    destroy_bitmap(plain);
}

// --- The reach overlay ---------------------------------------------------------------------------------------

TEST_F(SeaTest, ReachOverlayShadesWaterWithinActionPoints)
{
    CShip* ship = sea::AddShip(5, 5);
    ship->ap = 2;
    DrawMap(*GWorld.Map, 0, 0);
    DrawMoveArea(*ship);
    int shaded = 0;
    for (int ty = 0; ty < 9; ++ty) {
        for (int tx = 0; tx < 10; ++tx) {
            const int d = std::abs(tx - 5) + std::abs(ty - 5);
            const int kind = GWorld.Map->At(tx, ty)->type;
            const int pixel = getpixel(buffer, tx * 64 + 32, ty * 64 + 32);
            const bool isShaded = pixel != TileColour(kind);
            EXPECT_EQ(isShaded, d >= 1 && d <= 2 && kind > 0) << tx << "," << ty;
            if (isShaded) {
                ++shaded;
                EXPECT_GT(sea::Green(pixel), sea::Green(TileColour(kind))) << "green for the local player";
            }
        }
    }
    EXPECT_EQ(shaded, 12);
}

TEST_F(SeaTest, ReachOverlayIsOrangeOnOtherMachinesAndAbsentForShipsNotToMove)
{
    CShip* first = sea::AddShip(3, 3);
    CShip* second = sea::AddShip(7, 6);
    GNet.PlayerID = 1; // this machine plays the second ship; the first is to move
    DrawMap(*GWorld.Map, 0, 0);
    DrawMoveArea(*first);
    DrawMoveArea(*second);
    const int orange = getpixel(buffer, 4 * 64 + 32, 3 * 64 + 32);
    EXPECT_GT(sea::Red(orange), sea::Red(TileColour(ShallowWater)));
    // Tile (8,6) is next to the second ship, yet it keeps its plain deep colour because only the
    // ship to move gets an overlay.
    EXPECT_EQ(getpixel(buffer, 8 * 64 + 32, 6 * 64 + 32), TileColour(DeepWater)) << "not the ship to move";

    // With ap 0 no distance lies between 1 and 0, so nothing is shaded.
    first->ap = 0;
    DrawMap(*GWorld.Map, 0, 0);
    DrawMoveArea(*first);
    EXPECT_EQ(getpixel(buffer, 4 * 64 + 32, 3 * 64 + 32), TileColour(ShallowWater));
}

} // namespace
