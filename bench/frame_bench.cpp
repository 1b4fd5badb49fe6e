// One whole frame of play drawn into the back buffer, against the floor that no frame can go below: clearing
// the buffer, the 225 opaque tile copies and the panel copy. Both are measured in the same run, in turns; the
// counter "frame_over_floor" says how many floors one frame costs (the goal is at most 1.4).
#include <benchmark/benchmark.h>

#include <ctime>

#include "app/startup.h"
#include "game/map.h"
#include "game/ship.h"
#include "game/whale.h"
#include "game/world.h"
#include "net/session.h"
#include "platform/text.h"
#include "screens/widgets.h"
#include "support.h"
#include "view/input.h"
#include "view/resources.h"
#include "view/world_draw.h"

namespace {

// The game's own resources and a world in play: five named ships (a full table), one of them on the hovered
// tile, the first to move and this machine's own.
struct SFrameWorld {
    bool ok = false;
    const char* missing = nullptr;

    bool Load()
    {
        if (!BenchHeadless())
            return Missing("the graphics library");
        if (!TextInit())
            return Missing("the text library");
        buffer = create_bitmap(800, 600);
        if (!LoadTiles())
            return Missing("data/tileset.bmp");
        BMenuRight = LoadPng("data/menu.png");
        if (!BMenuRight)
            return Missing("data/menu.png");
        Font = TextLoadFont("data/serafina.ttf");
        Font12 = TextLoadFont("data/font.ttf");
        Font14 = TextLoadFont("data/font.ttf");
        if (!Font || !Font12 || !Font14)
            return Missing("the fonts in data/");
        TextSetSize(Font, 22);
        TextSetSize(Font12, 12);
        TextSetSize(Font14, 14);

        ResetWorldForTests();
        const int places[5][2] = {{5, 5}, {9, 3}, {3, 10}, {6, 8}, {8, 6}};
        for (int i = 0; i < 5; ++i) {
            BShip[i] = load_bitmap("data/ship.bmp", nullptr);
            if (!BShip[i])
                return Missing("data/ship.bmp");
            CShip* ship = new CShip(i, "Player " + std::to_string(i + 1));
            ship->x = places[i][0];
            ship->y = places[i][1];
            GWorld.GShip.push_back(ship);
        }
        GWorld.Whale->x = 6;
        GWorld.Whale->y = 7;
        stSelected = GWorld.Map->At(9, 3); // a ship's tile: the panel shows the ship block and the terrain
        GNet.NetStatus = "Hosting on 192.168.1.20";
        ok = true;
        return true;
    }

    bool Missing(const char* what)
    {
        missing = what;
        return false;
    }

    void Release()
    {
        ReleaseWorld();
        for (BITMAP*& picture : BShip) {
            if (picture)
                destroy_bitmap(picture);
            picture = nullptr;
        }
        for (BITMAP*& tile : GTile) {
            if (tile)
                destroy_bitmap(tile);
            tile = nullptr;
        }
        if (BMenuRight)
            destroy_bitmap(BMenuRight);
        BMenuRight = nullptr;
        if (buffer)
            destroy_bitmap(buffer);
        buffer = nullptr;
        for (CTextFont** font : {&Font, &Font12, &Font14}) {
            if (*font)
                TextDestroyFont(*font);
            *font = nullptr;
        }
        TextExit();
    }
};

// The frame of the main loop, up to the buttons and the pointer: clear, then the world layers and the panel.
void DrawFrameWorld()
{
    clear_to_color(buffer, 0);
    DrawWorld();
}

// What any frame must do at least: clear, copy every tile whole, copy the panel.
void DrawFloor()
{
    clear_to_color(buffer, 0);
    for (int y = 0; y < CMap::Size; ++y)
        for (int x = 0; x < CMap::Size; ++x)
            blit(GTile[GWorld.Map->tiles[x][y].type], buffer, 0, 0, x * 64 - ofX, y * 64 - ofY, 64, 64);
    masked_blit(BMenuRight, buffer, 0, 0, ScreenW() - 173, 0, BMenuRight->w, BMenuRight->h);
}

// Runs one way of drawing the frame over the loaded world, once per iteration.
void RunFrames(benchmark::State& state, void (*draw)())
{
    SFrameWorld world;
    if (!world.Load()) {
        state.SkipWithError(world.missing);
        world.Release();
        return;
    }
    for (auto _ : state) {
        draw();
        benchmark::ClobberMemory();
    }
    world.Release();
}

void BM_FrameFloor(benchmark::State& state) { RunFrames(state, DrawFloor); }
BENCHMARK(BM_FrameFloor)->Unit(benchmark::kMicrosecond);

void BM_Frame(benchmark::State& state) { RunFrames(state, DrawFrameWorld); }
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

// CPU time of this thread: on a busy machine, time spent waiting for a core would blur the ratio.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Both in turns within one run, so that the machine's state at the moment weighs on both alike.
void BM_FrameOverFloor(benchmark::State& state)
{
    SFrameWorld world;
    if (!world.Load()) {
        state.SkipWithError(world.missing);
        world.Release();
        return;
    }
    double frameTime = 0, floorTime = 0;
    const int batch = 8;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        for (int i = 0; i < batch; ++i)
            DrawFloor();
        const double middle = ThreadSeconds();
        for (int i = 0; i < batch; ++i)
            DrawFrameWorld();
        frameTime += ThreadSeconds() - middle;
        floorTime += middle - start;
        benchmark::ClobberMemory();
    }
    const double calls = double(state.iterations()) * batch;
    const double floorUs = floorTime * 1e6 / calls;
    const double frameUs = frameTime * 1e6 / calls;
    state.counters["floor_us"] = floorUs;
    state.counters["frame_us"] = frameUs;
    state.counters["frame_over_floor"] = floorUs > 0 ? frameUs / floorUs : 0;
    world.Release();
}
BENCHMARK(BM_FrameOverFloor)->Unit(benchmark::kMicrosecond);

} // namespace
