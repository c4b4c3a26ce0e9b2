// SPDX-License-Identifier: MIT
// ant_colours.cpp: prints the ants' colours, one "r,g,b" a line, that the
// program draws when the clock reads the given second. With --figures, prints
// instead the program's own figures as shell assignments, for the tests to
// take the grid's size, the ant count and the buffer's bytes from:
//   GRID_WIDTH=640 GRID_HEIGHT=480 ANT_COUNT=10 BUFFER_BYTES=1228800
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ant_rule.h"
#include "ant_setup.h"

int main(int argc, char* argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--figures") == 0) {
        std::printf("GRID_WIDTH=%d\nGRID_HEIGHT=%d\nANT_COUNT=%d\nBUFFER_BYTES=%zu\n", kGridWidth,
                    kGridHeight, kAntCount,
                    static_cast<std::size_t>(kGridWidth) * kGridHeight * sizeof(CColor));
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: ant_colours SECONDS | --figures\n");
        return 2;
    }
    std::srand(static_cast<unsigned>(std::atoll(argv[1])));
    std::int32_t x[kAntCount], y[kAntCount], dir[kAntCount];
    CColor colour[kAntCount];
    PlaceAnts(kAntCount, x, y, dir, colour);
    for (const CColor& c : colour)
        std::printf("%d,%d,%d\n", c.r, c.g, c.b);
    return 0;
}
