// SPDX-License-Identifier: MIT
// main.cpp: the unit tests run without a display
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // SDL's dummy video driver, with its software renderer for the canvas.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
