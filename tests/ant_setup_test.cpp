// SPDX-License-Identifier: MIT
// ant_setup_test.cpp: the ants' start from a fixed seed
#include <cstdlib>

#include <gtest/gtest.h>

#include "ant_rule.h"
#include "ant_setup.h"
#include "color_print.h"
#include "program.h"

// Tests that each ant takes six consecutive values in the order column, row,
// heading, blue, green, red, and that colours are opaque.
TEST(AntSetupTest, SixValuesPerAntInOrder)
{
    const unsigned seed = 20261222u;
    std::srand(seed);
    int drawn[60];
    for (int& value : drawn)
        value = std::rand();
    const int next = std::rand();

    std::int32_t antX[10], antY[10], antDir[10];
    CColor antColor[10];
    std::srand(seed);
    PlaceAnts(10, antX, antY, antDir, antColor);

    for (int i = 0; i < 10; ++i) {
        const int* v = drawn + 6 * i;
        SCOPED_TRACE(testing::Message() << "ant " << i);
        EXPECT_EQ(v[0] % kGridWidth, antX[i]);
        EXPECT_EQ(v[1] % kGridHeight, antY[i]);
        EXPECT_EQ(v[2] % 4, antDir[i]);
        EXPECT_EQ(v[3] % 256, antColor[i].b);
        EXPECT_EQ(v[4] % 256, antColor[i].g);
        EXPECT_EQ(v[5] % 256, antColor[i].r);
        EXPECT_EQ(255, antColor[i].a);
    }
    // Sixty values and no more.
    EXPECT_EQ(next, std::rand());
}

// Tests the figures the program is built around: the grid, the ant count, the
// pause after each frame and the window's title. This is the one test that
// names them; every other test and tool takes them from the constants, and
// scripts/lint holds the documents to them.
TEST(AntSetupTest, TheProgramsFigures)
{
    EXPECT_EQ(640, kGridWidth);
    EXPECT_EQ(480, kGridHeight);
    EXPECT_EQ(10, kAntCount);
    EXPECT_EQ(2u, kFrameDelayMs);
    EXPECT_STREQ("Quillimore", kTitle);
}
