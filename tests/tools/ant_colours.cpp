// SPDX-License-Identifier: MIT
// ant_colours.cpp: prints the ten ants' colours, one "r,g,b" a line, that the
// program draws when the clock reads the given second.
#include <cstdio>
#include <cstdlib>

#include "ant_setup.h"

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ant_colours SECONDS\n");
        return 2;
    }
    std::srand(static_cast<unsigned>(std::atoll(argv[1])));
    std::int32_t x[10], y[10], dir[10];
    CColor colour[10];
    PlaceAnts(10, x, y, dir, colour);
    for (const CColor& c : colour)
        std::printf("%d,%d,%d\n", c.r, c.g, c.b);
    return 0;
}
