// The reach overlay drawn from kept tinted tiles shows exactly what blending the colour over the plain tiles
// shows, also after a tile image has been drawn on or replaced.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/map.h"
#include "game/port.h"
#include "game/ship.h"
#include "platform/blend.h"
#include "support/sea_world.h"
#include "view/tinted_tiles.h"
#include "view/world_draw.h"

namespace {

using sea::SeaTest;

// Tiles with a pattern, so that a copy from the wrong place or a stale copy shows.
void PatternTiles()
{
    // The k * 50 red shift makes the four tiles differ even at the same pixel, so a copy taken
    // from the wrong tile shows.
    for (int k = 0; k < 4; ++k)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                putpixel(GTile[k], x, y, makecol((x * 4 + k * 50) & 255, (y * 4) & 255, (x ^ y) * 3 & 255));
}

// The reach as plain blends over the plain map: what the overlay must look like.
BITMAP* BlendedReach(const CShip& ship, int colour)
{
    BITMAP* expected = create_bitmap(800, 600);
    // The global buffer is swapped out only for the DrawMap call and then restored, so the
    // expected image is built in its own bitmap and the test's later drawing still goes to the
    // real buffer.
    BITMAP* saved = buffer;
    buffer = expected;
    clear_to_color(buffer, 0);
    DrawMap(*GWorld.Map, 0, 0);
    buffer = saved;
    for (int ty = 0; ty < CMap::Size; ++ty)
        for (int tx = 0; tx < CMap::Size; ++tx) {
            // The distance is Manhattan. With the ship at (5,5) and ap 3, tile (7,6) has d = 3 and
            // is shaded, the ship's own tile has d = 0 and is skipped, and tiles of type 0 or
            // below are never shaded.
            const int d = std::abs(tx - ship.x) + std::abs(ty - ship.y);
            if (d < 1 || d > ship.ap || GWorld.Map->tiles[tx][ty].type <= 0)
                continue;
            const int sx = tx * 64 - ofX;
            const int sy = ty * 64 - ofY;
            BlendRectTrans(expected, sx, sy, sx + 63, sy + 63, colour, 100);
        }
    return expected;
}

int Differences(BITMAP* a, BITMAP* b)
{
    int n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            n += getpixel(a, x, y) != getpixel(b, x, y);
    return n;
}

TEST_F(SeaTest, TheReachFromKeptTilesIsTheBlendOverThePlainTiles)
{
    PatternTiles();
    CShip* ship = sea::AddShip(5, 5);
    ship->ap = 3;
    struct SStep {
        const char* what;
        int ofX, ofY;
        void (*change)();
    };
    // The steps share state and run in order. The second repeats the first, so the kept tiles are
    // reused. The last two change a tile image after it has been kept, so a stale tinted copy
    // would show up as differing pixels.
    const SStep steps[] = {
        {"the first frame", 0, 0, [] {}},
        {"the next frame, from the kept tiles", 0, 0, [] {}},
        {"a scrolled view, cut at the edges", 20, 40, [] {}},
        {"a tile image drawn on", 0, 0, [] { rectfill(GTile[ShallowWater], 10, 10, 30, 30, makecol(250, 0, 250)); }},
        {"a tile image replaced", 0, 0,
         [] {
             destroy_bitmap(GTile[DeepWater]);
             GTile[DeepWater] = create_bitmap(64, 64);
             clear_to_color(GTile[DeepWater], makecol(1, 2, 3));
         }},
    };
    for (const SStep& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        ofX = s.ofX;
        ofY = s.ofY;
        BITMAP* expected = BlendedReach(*ship, makecol(0, 255, 0));
        clear_to_color(buffer, 0);
        DrawMap(*GWorld.Map, 0, 0);
        DrawMoveArea(*ship);
        EXPECT_EQ(Differences(buffer, expected), 0);
        destroy_bitmap(expected);
    }
    ofX = ofY = 0;
    // Dropping the kept tiles keeps tinted copies of these patterned tiles out of later tests.
    ForgetTintedTiles();
}

TEST_F(SeaTest, ATintedTileStandsInForTheBlendInEitherColour)
{
    PatternTiles();
    // Green comes back after orange, so a tile kept in one colour must not be reused once the
    // colour changes back.
    for (int colour : {makecol(0, 255, 0), makecol(255, 150, 0), makecol(0, 255, 0)}) {
        BITMAP* expected = create_bitmap(200, 200);
        clear_to_color(expected, makecol(9, 9, 9));
        blit(GTile[Land], expected, 0, 0, 100, 150, 64, 64);
        BlendRectTrans(expected, 100, 150, 163, 213, colour, 100);
        BITMAP* got = create_bitmap(200, 200);
        clear_to_color(got, makecol(9, 9, 9));
        DrawTintedTile(got, GTile[Land], 100, 150, colour, 100);
        EXPECT_EQ(Differences(got, expected), 0) << colour;
        destroy_bitmap(got);
        destroy_bitmap(expected);
    }
    ForgetTintedTiles();
}

} // namespace
