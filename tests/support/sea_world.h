// A known sea for tests: the library started headless at 32 bits per pixel, an 800 by 600 back buffer, four
// solid-coloured tiles made in memory, and the world laid out from a fixed seed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "game/map.h"
#include "game/ship.h"
#include "game/world.h"
#include "net/session.h"
#include "screens/widgets.h"
#include "support/headless.h"
#include "view/input.h"
#include "view/resources.h"

namespace sea {

// Tile colours by terrain kind; every one distinct from the others, from black and from the whale's red.
inline int TileColour(int kind)
{
    static const int rgb[4][3] = {{60, 140, 40}, {40, 120, 200}, {10, 40, 120}, {150, 110, 70}};
    return makecol(rgb[kind][0], rgb[kind][1], rgb[kind][2]);
}

inline void MakeSolidTiles()
{
    for (int k = 0; k < 4; ++k) {
        if (GTile[k])
            destroy_bitmap(GTile[k]);
        GTile[k] = create_bitmap(64, 64);
        clear_to_color(GTile[k], TileColour(k));
    }
}

inline void ReleaseTiles()
{
    for (BITMAP*& tile : GTile) {
        if (tile)
            destroy_bitmap(tile);
        tile = nullptr;
    }
}

// A ship of player GShip.size() placed by hand.
inline CShip* AddShip(int x, int y, const char* name = "Tester")
{
    CShip* ship = new CShip(static_cast<int>(GWorld.GShip.size()), name);
    ship->x = x;
    ship->y = y;
    GWorld.GShip.push_back(ship);
    return ship;
}

inline int Red(int c) { return getr32(c); }
inline int Green(int c) { return getg32(c); }
inline int Blue(int c) { return getb32(c); }

// Pixels of `colour` inside the rectangle (corners inclusive).
inline int CountColour(BITMAP* bmp, int x1, int y1, int x2, int y2, int colour)
{
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            n += getpixel(bmp, x, y) == colour;
    return n;
}

// Pixels that differ from `colour` inside the rectangle.
inline int CountOther(BITMAP* bmp, int x1, int y1, int x2, int y2, int colour)
{
    return (x2 - x1 + 1) * (y2 - y1 + 1) - CountColour(bmp, x1, y1, x2, y2, colour);
}

// A directory of its own under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tidewater-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool ok() const { return !path_.empty(); }
    std::string File(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

class SeaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureHeadless();
        buffer = create_bitmap(800, 600);
        clear_to_color(buffer, 0);
        MakeSolidTiles();
        ResetWorldForTests();
    }

    void TearDown() override
    {
        ReleaseWorld();
        ReleaseTiles();
        for (BITMAP*& picture : BShip) {
            if (picture)
                destroy_bitmap(picture);
            picture = nullptr;
        }
        destroy_bitmap(buffer);
        buffer = nullptr;
        mouse_x = 0;
        mouse_y = 0;
    }
};

} // namespace sea
