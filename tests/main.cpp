// SPDX-License-Identifier: MIT
// main.cpp: the unit tests run without a display
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // SDL's dummy video driver, with its software renderer for the canvas.
#ifdef _WIN32
    _putenv_s("SDL_VIDEODRIVER", "dummy");
    _putenv_s("SDL_RENDER_DRIVER", "software");
#else
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
