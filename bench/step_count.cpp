// SPDX-License-Identifier: MIT
// step_count.cpp: the program's ten ants stepped FRAMES times (default
// 10000) on the global canvas's buffer, for callgrind to count MoveAnt's
// instructions per step (bench/step_cost_test.sh). Every step is a live one:
// an ant that walks off the grid is put back on it before its next step.
// MoveAnt is called through a pointer the compiler cannot see through, so it
// stays a function of its own, whose instructions callgrind can tell apart
// from this loop's; it is the rule the frame loop inlines.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ant_rule.h"
#include "ant_setup.h"
#include "canvas.h"

int main(int argc, char* argv[])
{
    const long frames = argc > 1 ? std::atol(argv[1]) : 10000;
    if (frames <= 0) {
        std::fprintf(stderr, "step_count: FRAMES must be a positive number, not %s\n", argv[1]);
        return 2;
    }
    void (*volatile move)(std::int32_t&, std::int32_t&, std::int32_t&, const CColor&) = MoveAnt;

    canvas.width = kGridWidth;
    canvas.height = kGridHeight;
    canvas.pixels = new CColor[static_cast<std::size_t>(kGridWidth) * kGridHeight];
    canvas.Clear(CColor(0, 0, 0, 255));

    std::int32_t x[kAntCount], y[kAntCount], dir[kAntCount];
    CColor color[kAntCount];
    std::srand(1);
    PlaceAnts(kAntCount, x, y, dir, color);

    long steps = 0;
    for (long frame = 0; frame < frames; ++frame)
        for (std::int32_t i = 0; i < kAntCount; ++i) {
            move(x[i], y[i], dir[i], color[i]);
            ++steps;
            if (x[i] < 0 || x[i] >= kGridWidth || y[i] < 0 || y[i] >= kGridHeight) {
                x[i] = std::rand() % kGridWidth;
                y[i] = std::rand() % kGridHeight;
            }
        }
    std::printf("steps %ld\n", steps);
    delete[] canvas.pixels;
    canvas.pixels = nullptr;
    return 0;
}
