// A ship on the standard sea, ready to fish: for the tests of the catch and of the fishing report.
#pragma once

#include <cstdlib>
#include <vector>

#include "game/fishing.h"
#include "game/map.h"
#include "game/ship.h"
#include "game/whale.h"
#include "net/session.h"
#include "support/play_world.h"

namespace fishing {

// Tiles of the standard sea.
const int ShallowX = 2, ShallowY = 2;
const int DeepX = 7, DeepY = 7;

// The first n numbers the runtime's generator gives after this seed.
inline std::vector<int> Draws(unsigned seed, int n)
{
    srand(seed);
    std::vector<int> d;
    for (int i = 0; i < n; ++i)
        d.push_back(rand());
    return d;
}

class FishingTest : public play::PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        ship = play::AddShip(ShallowX, ShallowY, "Ishmael");
        GWorld.Whale->x = 12;
        GWorld.Whale->y = 12;
    }

    SCatch CatchWithSeed(unsigned seed, int x, int y)
    {
        srand(seed);
        return DrawCatch(*ship, GWorld.Map->At(x, y));
    }

    CShip* ship = nullptr;
};

} // namespace fishing
