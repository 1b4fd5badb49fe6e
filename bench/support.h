// Helpers shared by the benchmarks: the graphics library without a window, and speed ratios measured against a
// reference in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include "platform/gfx.h"

// Starts the library headless at 32 bpp once for the whole benchmark program.
inline bool BenchHeadless()
{
    static const bool started = GfxStartHeadless(32);
    return started;
}

// CPU time of the calling thread in nanoseconds: the machine may be busy with other work, and time spent
// waiting for the processor must count for neither side.
inline double ThreadNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// Runs `ours` and `reference` in turns, `batch` calls each per iteration, and reports the processor time per call
// of each and how many times faster ours is (the counter "ratio").
template <class TOurs, class TReference>
void MeasureRatio(benchmark::State& state, TOurs ours, TReference reference, int batch)
{
    double oursTime = 0;
    double referenceTime = 0;
    for (auto _ : state) {
        const double start = ThreadNanoseconds();
        for (int i = 0; i < batch; ++i)
            ours();
        const double middle = ThreadNanoseconds();
        for (int i = 0; i < batch; ++i)
            reference();
        referenceTime += ThreadNanoseconds() - middle;
        oursTime += middle - start;
    }
    const double calls = double(state.iterations()) * batch;
    state.counters["ours_ns"] = oursTime / calls;
    state.counters["reference_ns"] = referenceTime / calls;
    state.counters["ratio"] = oursTime > 0 ? referenceTime / oursTime : 0;
}
