// SPDX-License-Identifier: MIT
// step_bench.cpp: the cost of the step rule, the buffer clear and the present
#include <cstdint>
#include <cstdlib>

#include <SDL.h>

#include <benchmark/benchmark.h>

// SDL before 2.0.22 reads the same hint, under no macro of its own.
#ifndef SDL_HINT_VIDEODRIVER
#define SDL_HINT_VIDEODRIVER "SDL_VIDEODRIVER"
#endif

#include "ant_rule.h"
#include "ant_setup.h"
#include "canvas.h"

namespace {

// The program's ants on the global canvas's buffer, as it runs them. An ant that
// walks off the grid is put back on it at random, so every step is a live one.
struct Colony
{
    std::int32_t x[kAntCount], y[kAntCount], dir[kAntCount];
    CColor color[kAntCount];

    Colony()
    {
        std::srand(1);
        PlaceAnts(kAntCount, x, y, dir, color);
    }

    // The program's frame loop gets MoveAnt inlined at link time; so does this.
#if defined(__GNUC__)
    __attribute__((flatten))
#endif
    void
    Frame()
    {
        QUILLIMORE_UNROLL(10)
        for (std::int32_t i = 0; i < kAntCount; ++i)
            MoveAnt(x[i], y[i], dir[i], color[i]);
    }

    void Respawn()
    {
        for (std::int32_t i = 0; i < kAntCount; ++i)
            if (x[i] < 0 || x[i] >= kGridWidth || y[i] < 0 || y[i] >= kGridHeight) {
                x[i] = std::rand() % kGridWidth;
                y[i] = std::rand() % kGridHeight;
            }
    }
};

void UseBufferOnly()
{
    canvas.width = kGridWidth;
    canvas.height = kGridHeight;
    canvas.pixels = new CColor[kGridWidth * kGridHeight];
    canvas.Clear(CColor());
}

void DropBuffer()
{
    delete[] canvas.pixels;
    canvas.pixels = nullptr;
}

// Nanoseconds per ant step, the program's ants on a canvas already covered
// with trails.
void BM_MoveAnt(benchmark::State& state)
{
    UseBufferOnly();
    Colony colony;
    // Trails first: 100,000 steps of each ant.
    for (int frame = 0; frame < 100000; ++frame) {
        colony.Frame();
        if (frame % 1024 == 0)
            colony.Respawn();
    }
    std::int64_t frames = 0;
    for (auto _ : state) {
        colony.Frame();
        if (++frames % 4096 == 0) {
            state.PauseTiming();
            colony.Respawn();
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(canvas.pixels);
    state.SetItemsProcessed(state.iterations() * kAntCount);
    state.counters["ns_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kAntCount),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    DropBuffer();
}
BENCHMARK(BM_MoveAnt);

// One Clear of the whole buffer.
void BM_Clear(benchmark::State& state)
{
    UseBufferOnly();
    for (auto _ : state) {
        canvas.Clear(CColor(0, 0, 0, 255));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kGridWidth * kGridHeight * 4);
    DropBuffer();
}
BENCHMARK(BM_Clear);

// One Present: the whole upload, the copy and the present, on the video driver
// in SDL_VIDEODRIVER (offscreen unless set).
void BM_Present(benchmark::State& state)
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");  // the environment still wins
    canvas.Init("Quillimore", kGridWidth, kGridHeight);
    canvas.CreateBuffer();
    canvas.Clear(CColor());
    for (auto _ : state)
        canvas.Present();
    state.SetBytesProcessed(state.iterations() * kGridWidth * kGridHeight * 4);
    canvas.Destroy();
}
BENCHMARK(BM_Present)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
