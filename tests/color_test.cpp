// SPDX-License-Identifier: MIT
// color_test.cpp: the pixel type's layout, word and equality
#include <cstring>

#include <gtest/gtest.h>

#include "color.h"
#include "color_print.h"

// Tests that the bytes lie blue, green, red, alpha and read as 0xAARRGGBB.
TEST(ColorTest, LayoutIsArgb8888)
{
    const CColor c(0x11, 0x22, 0x33, 0x44);
    unsigned char bytes[4];
    std::memcpy(bytes, &c, sizeof bytes);
    EXPECT_EQ(0x33, bytes[0]);
    EXPECT_EQ(0x22, bytes[1]);
    EXPECT_EQ(0x11, bytes[2]);
    EXPECT_EQ(0x44, bytes[3]);
    EXPECT_EQ(0x44112233u, c.Word());

    const CColor fromWord(0x44112233u);
    EXPECT_EQ(0x11, fromWord.r);
    EXPECT_EQ(0x22, fromWord.g);
    EXPECT_EQ(0x33, fromWord.b);
    EXPECT_EQ(0x44, fromWord.a);
}

// Tests that the default is opaque black and that alpha counts in equality.
TEST(ColorTest, DefaultAndEquality)
{
    const CColor black;
    EXPECT_EQ(0xFF000000u, black.Word());
    EXPECT_TRUE(black == CColor(0, 0, 0, 255));
    EXPECT_FALSE(black == CColor(0u));
    EXPECT_FALSE(black == CColor(0, 0, 0, 254));
    EXPECT_FALSE(CColor(1, 2, 3) == CColor(3, 2, 1));
    EXPECT_TRUE(CColor(1, 2, 3) != CColor(1, 2, 4));
}

// Tests that a failed check shows a colour's four fields, red first.
TEST(ColorTest, PrintsItsFields)
{
    EXPECT_EQ("CColor(1, 2, 3, 255)", testing::PrintToString(CColor(1, 2, 3)));
}
