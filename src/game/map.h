// The sea map: a fixed 15 by 15 grid of tiles with terrain kinds and fish bands, and the hover selection.
//
// Each world has one map (SWorld::Map). The world layout paints it once at start-up; during play it is read-only.
// Which tile the pointer is over, and how the tiles look, is the view's business (view/input.h, view/world_draw.h).
#pragma once

// Terrain kinds. The value is also the index of the tile's image in GTile.
enum ETileType : short { Land = 0, ShallowWater = 1, DeepWater = 2, Port = 3 };

// One tile. The four limits are the exclusive upper bounds of the fishing roll's bands: small fish on deep
// water, other fish (also the bottom of the large band), large fish (the huge band runs from here to 100), and
// small fish on shallow water. Land and port tiles keep zero limits; nothing reads them.
struct STile {
    short deepSmallLimit, otherLimit, largeLimit, shallowSmallLimit;
    int x, y;      // the tile's own column and row
    short type;    // an ETileType
};

class CMap {
public:
    static const int Size = 15;     // columns and rows
    static const int TileSize = 64; // pixels per tile side

    explicit CMap(short type);
    virtual ~CMap();

    // Set the terrain of every tile with left <= column < left + w and top <= row < top + h.
    // The rectangle is clipped to the grid; nothing outside it is touched.
    void FloodRect(int left, int top, int w, int h, short type);
    // Set the terrain of one tile; coordinates outside the grid are ignored.
    void SetTile(int x, int y, short type);
    // Give every shallow and deep tile its fish bands. Run after the water is final.
    void InitFish();
    // The tile at (x, y), or null outside the grid.
    STile* At(int x, int y);
    const STile* At(int x, int y) const;

    STile tiles[15][15]; // indexed [column][row]
};
