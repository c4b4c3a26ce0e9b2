// SPDX-License-Identifier: MIT
// ant_colours.cpp: what the program should draw, for the tests to compare
// with what it did. Three uses:
//   ant_colours SECONDS          the ants' colours, one "r,g,b" a line, that
//                                the program draws when the clock reads SECONDS
//   ant_colours --picture SECONDS FRAMES
//                                the pixel buffer, raw, after FRAMES frames of
//                                a step per ant from that second's ants
//   ant_colours --figures        the program's own figures as shell
//                                assignments, one a line: GRID_WIDTH,
//                                GRID_HEIGHT, ANT_COUNT, BUFFER_BYTES and
//                                FRAME_DELAY_MS
// A console tool with a main of its own: SDL's header, which canvas.h brings
// in, must leave it as it is rather than rename it for SDL's entry shim.
#define SDL_MAIN_HANDLED

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ant_rule.h"
#include "ant_setup.h"
#include "canvas.h"
#include "program.h"

namespace {

struct Ants
{
    std::int32_t x[kAntCount], y[kAntCount], dir[kAntCount];
    CColor colour[kAntCount];

    explicit Ants(const char* seconds)
    {
        std::srand(static_cast<unsigned>(std::atoll(seconds)));
        PlaceAnts(kAntCount, x, y, dir, colour);
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    const std::size_t cells = static_cast<std::size_t>(kGridWidth) * kGridHeight;
    if (argc == 2 && std::strcmp(argv[1], "--figures") == 0) {
        std::printf("GRID_WIDTH=%d\nGRID_HEIGHT=%d\nANT_COUNT=%d\nBUFFER_BYTES=%zu\n"
                    "FRAME_DELAY_MS=%u\n",
                    kGridWidth, kGridHeight, kAntCount, cells * sizeof(CColor),
                    static_cast<unsigned>(kFrameDelayMs));
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--picture") == 0) {
        // The buffer alone, as the program's frame loop steps the ants on it.
        canvas.width = kGridWidth;
        canvas.height = kGridHeight;
        canvas.pixels = new CColor[cells];
        canvas.Clear(CColor(0, 0, 0, 255));
        Ants ants(argv[2]);
        for (long frame = std::atol(argv[3]); frame > 0; --frame)
            for (std::int32_t i = 0; i < kAntCount; ++i)
                MoveAnt(ants.x[i], ants.y[i], ants.dir[i], ants.colour[i]);
        const bool written = std::fwrite(canvas.pixels, sizeof(CColor), cells, stdout) == cells;
        delete[] canvas.pixels;
        return written ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: ant_colours SECONDS | --picture SECONDS FRAMES | --figures\n");
        return 2;
    }
    const Ants ants(argv[1]);
    for (const CColor& c : ants.colour)
        std::printf("%d,%d,%d\n", c.r, c.g, c.b);
    return 0;
}
