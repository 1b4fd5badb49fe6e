/*
 * Builds and reads the 15 by 15 tile grid. The constructor fills every tile with one terrain and
 * its own coordinates, and FloodRect and SetTile then repaint terrain inside the grid. InitFish
 * copies a band table into every water tile, so it has to follow the last terrain change. At
 * returns a tile pointer or null, and every single-tile write and read goes through the same
 * Inside test.
 */
#include "game/map.h"

#include <cstring>


namespace {

// Fish bands by water kind, in field order: deep small, other, large, shallow small.
struct SBands {
    short deepSmall, other, large, shallowSmall;
};
// Aggregate initialisation fills the fields in declaration order (deepSmall, other, large,
// shallowSmall), so both tables give deepSmallLimit 0.
const SBands ShallowBands = {0, 85, 99, 42};
const SBands DeepBands = {0, 30, 70, 200};

bool Inside(int x, int y)
{
    return x >= 0 && x < CMap::Size && y >= 0 && y < CMap::Size;
}

} // namespace

CMap::CMap(short type)
{
    // This also zeroes the four fish limits. The loop below sets only coordinates and terrain, so
    // land and port tiles keep zero limits.
    std::memset(tiles, 0, sizeof(tiles));
    for (int x = 0; x < Size; ++x) {
        for (int y = 0; y < Size; ++y) {
            tiles[x][y].x = x;
            tiles[x][y].y = y;
            tiles[x][y].type = type;
        }
    }
}

CMap::~CMap()
{
    std::memset(tiles, 0, sizeof(tiles));
}

void CMap::FloodRect(int left, int top, int w, int h, short type)
{
    // Clip to the grid in wide arithmetic so that huge widths cannot overflow.
    long long x0 = left < 0 ? 0 : left;
    long long y0 = top < 0 ? 0 : top;
    // Example: left = 10, w = 20 gives x1 = 30, which is clipped to 15. Left = -3, w = 5 gives
    // columns 0 and 1. A zero or negative width, or a left past the grid, leaves x1 <= x0 and
    // nothing changes.
    long long x1 = static_cast<long long>(left) + w;
    long long y1 = static_cast<long long>(top) + h;
    if (x1 > Size)
        x1 = Size;
    if (y1 > Size)
        y1 = Size;
    for (long long x = x0; x < x1; ++x)
        for (long long y = y0; y < y1; ++y)
            tiles[x][y].type = type;
}

void CMap::SetTile(int x, int y, short type)
{
    if (Inside(x, y))
        tiles[x][y].type = type;
}

void CMap::InitFish()
{
    for (int x = 0; x < Size; ++x) {
        for (int y = 0; y < Size; ++y) {
            STile& t = tiles[x][y];
            const SBands* bands = nullptr;
            if (t.type == ShallowWater)
                bands = &ShallowBands;
            else if (t.type == DeepWater)
                bands = &DeepBands;
            // Land and port tiles are skipped, not cleared, so a tile that was water at an earlier
            // call keeps its old limits.
            if (!bands)
                continue;
            t.deepSmallLimit = bands->deepSmall;
            t.otherLimit = bands->other;
            t.largeLimit = bands->large;
            t.shallowSmallLimit = bands->shallowSmall;
        }
    }
}

STile* CMap::At(int x, int y)
{
    return Inside(x, y) ? &tiles[x][y] : nullptr;
}

const STile* CMap::At(int x, int y) const
{
    return Inside(x, y) ? &tiles[x][y] : nullptr;
}
