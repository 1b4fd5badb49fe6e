// The translucent and additive tile fills against the library's own blended rectfill, on a 64 by 64 tile of an
// 800 by 600 back buffer, the way the reach overlay and the selection highlight use them.
#include <benchmark/benchmark.h>

#include "platform/blend.h"
#include "support.h"

namespace {

// Sets the library's global drawing mode to translucent with factor fact, then fills inclusively
// from x to x+63. That is a 64 by 64 tile, the same one BlendRectTrans(320, 256, 383, 319) covers.
void AllegroTrans(BITMAP* bmp, int x, int y, int colour, int fact)
{
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    set_trans_blender(0, 0, 0, fact);
    rectfill(bmp, x, y, x + 63, y + 63, colour);
    // The drawing mode is global to the library, so it is reset here. Without this, later drawing
    // would be blended too, including the other fill that is measured in turns with this one.
    solid_mode();
}

void AllegroAdd(BITMAP* bmp, int x, int y, int colour, int fact)
{
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    set_add_blender(0, 0, 0, fact);
    rectfill(bmp, x, y, x + 63, y + 63, colour);
    solid_mode();
}

// Clears to a mid colour so that a blend has a non-black destination to mix with. The caller owns
// the bitmap and destroys it.
BITMAP* Buffer(int depth)
{
    BITMAP* bmp = create_bitmap_ex(depth, 800, 600);
    clear_to_color(bmp, makecol_depth(depth, 30, 90, 160));
    return bmp;
}

void BM_BlendTrans(benchmark::State& state)
{
    BenchHeadless();
    const int depth = int(state.range(0));
    BITMAP* bmp = Buffer(depth);
    // The colour is packed for the buffer's own depth, since 15, 16, 24 and 32 bpp lay out the
    // channels differently.
    const int white = makecol_depth(depth, 255, 255, 255);
    for (auto _ : state) {
        BlendRectTrans(bmp, 320, 256, 383, 319, white, 100);
        benchmark::ClobberMemory();
    }
    destroy_bitmap(bmp);
}
BENCHMARK(BM_BlendTrans)->Arg(15)->Arg(16)->Arg(24)->Arg(32);

void BM_AllegroTrans(benchmark::State& state)
{
    BenchHeadless();
    const int depth = int(state.range(0));
    BITMAP* bmp = Buffer(depth);
    const int white = makecol_depth(depth, 255, 255, 255);
    for (auto _ : state) {
        AllegroTrans(bmp, 320, 256, white, 100);
        benchmark::ClobberMemory();
    }
    destroy_bitmap(bmp);
}
BENCHMARK(BM_AllegroTrans)->Arg(16)->Arg(32);

void BM_BlendTransRatio(benchmark::State& state)
{
    BenchHeadless();
    const int depth = int(state.range(0));
    BITMAP* bmp = Buffer(depth);
    const int white = makecol_depth(depth, 255, 255, 255);
    // Both fills hit the same tile, 64 calls each per iteration, so each one blends over what the
    // other left.
    MeasureRatio(
        state, [&] { BlendRectTrans(bmp, 320, 256, 383, 319, white, 100); },
        [&] { AllegroTrans(bmp, 320, 256, white, 100); }, 64);
    destroy_bitmap(bmp);
}
BENCHMARK(BM_BlendTransRatio)->Arg(32)->Arg(16);

void BM_BlendAddRatio(benchmark::State& state)
{
    BenchHeadless();
    const int depth = int(state.range(0));
    BITMAP* bmp = Buffer(depth);
    const int white = makecol_depth(depth, 255, 255, 255);
    MeasureRatio(
        state, [&] { BlendRectAdd(bmp, 320, 256, 383, 319, white, 50); },
        [&] { AllegroAdd(bmp, 320, 256, white, 50); }, 64);
    destroy_bitmap(bmp);
}
BENCHMARK(BM_BlendAddRatio)->Arg(32)->Arg(16);

}  // namespace
