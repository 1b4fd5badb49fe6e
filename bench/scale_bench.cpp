// The enlarged copy of the 800 by 600 back buffer into a window twice and three times as large, against the
// library's stretch_blit doing the same, in the same run. The counter "ratio" says how many times faster the
// enlarged copy is (the goal is at least 1).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/scale.h"
#include "support.h"

namespace {

// A back buffer of varied pixels, so neither copy meets long runs of one colour.
BITMAP* BackBuffer(int depth)
{
    BITMAP* bmp = create_bitmap_ex(depth, GAME_WIDTH, GAME_HEIGHT);
    srand(7);
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x)
            putpixel(bmp, x, y, makecol_depth(depth, rand() % 256, rand() % 256, rand() % 256));
    return bmp;
}

// Arguments: the colour depth and the factor.
void BM_ScaleBlitRatio(benchmark::State& state)
{
    BenchHeadless();
    const int depth = int(state.range(0));
    const int k = int(state.range(1));
    BITMAP* src = BackBuffer(depth);
    BITMAP* dst = create_bitmap_ex(depth, GAME_WIDTH * k, GAME_HEIGHT * k);
    MeasureRatio(
        state,
        [&] {
            ScaleBlit(src, dst, k);
            benchmark::ClobberMemory();
        },
        [&] {
            stretch_blit(src, dst, 0, 0, src->w, src->h, 0, 0, dst->w, dst->h);
            benchmark::ClobberMemory();
        },
        2);
    destroy_bitmap(dst);
    destroy_bitmap(src);
}
BENCHMARK(BM_ScaleBlitRatio)
    ->Args({32, 2})
    ->Args({32, 3})
    ->Args({16, 2})
    ->Args({16, 3})
    ->Unit(benchmark::kMillisecond);

}  // namespace
