// SPDX-License-Identifier: MIT
// color_test.cpp: the pixel type's layout, word and equality
#include <cstring>

#include <SDL.h>
#include <gtest/gtest.h>

#include "color.h"
#include "color_print.h"

// Tests that the bytes lie blue, green, red, alpha, which is the pixel SDL
// makes for the same colour in the texture's format, on either byte order.
TEST(ColorTest, LayoutIsBgra32)
{
    const CColor c(0x11, 0x22, 0x33, 0x44);
    unsigned char bytes[4];
    std::memcpy(bytes, &c, sizeof bytes);
    EXPECT_EQ(0x33, bytes[0]);
    EXPECT_EQ(0x22, bytes[1]);
    EXPECT_EQ(0x11, bytes[2]);
    EXPECT_EQ(0x44, bytes[3]);

    SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_BGRA32);
    ASSERT_NE(nullptr, format);
    EXPECT_EQ(SDL_MapRGBA(format, 0x11, 0x22, 0x33, 0x44), c.Word());
    SDL_FreeFormat(format);

    // A word's bytes become the fields as stored.
    const unsigned char stored[4] = {0x33, 0x22, 0x11, 0x44};
    std::uint32_t word = 0;
    std::memcpy(&word, stored, sizeof word);
    const CColor fromWord(word);
    EXPECT_EQ(0x11, fromWord.r);
    EXPECT_EQ(0x22, fromWord.g);
    EXPECT_EQ(0x33, fromWord.b);
    EXPECT_EQ(0x44, fromWord.a);
}

// Tests that the default is opaque black and that alpha counts in equality.
TEST(ColorTest, DefaultAndEquality)
{
    const CColor black;
    EXPECT_EQ(0, black.r);
    EXPECT_EQ(0, black.g);
    EXPECT_EQ(0, black.b);
    EXPECT_EQ(255, black.a);
    EXPECT_TRUE(black == CColor(0, 0, 0, 255));
    EXPECT_FALSE(black == CColor(0u));
    EXPECT_FALSE(black == CColor(0, 0, 0, 254));
    EXPECT_FALSE(CColor(1, 2, 3) == CColor(3, 2, 1));
    EXPECT_TRUE(CColor(1, 2, 3) != CColor(1, 2, 4));
}

// Tests that a failed check shows a colour's four fields, red first, and
// opaque black, but no other black, by name.
TEST(ColorTest, PrintsItsFields)
{
    EXPECT_EQ("CColor(1, 2, 3, 255)", testing::PrintToString(CColor(1, 2, 3)));
    EXPECT_EQ("black", testing::PrintToString(CColor(0, 0, 0, 255)));
    EXPECT_EQ("CColor(0, 0, 0, 254)", testing::PrintToString(CColor(0, 0, 0, 254)));
}
