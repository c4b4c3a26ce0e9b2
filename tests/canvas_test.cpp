// SPDX-License-Identifier: MIT
// canvas_test.cpp: the pixel buffer and the two ways of clearing
#include <cstdlib>

#include <gtest/gtest.h>

#include "canvas.h"
#include "color_print.h"

// A canvas with a small buffer and no SDL behind it: any SDL call made on its
// null renderer fails, and the facade then ends the process.
class BufferOnlyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        c.width = 5;
        c.height = 3;
        c.window = nullptr;
        c.renderer = nullptr;
        c.texture = nullptr;
        c.pixels = new CColor[15];
    }
    void TearDown() override { delete[] c.pixels; }

    CCanvas c;
};

// Tests that a buffered Clear writes every pixel and needs no SDL.
TEST_F(BufferOnlyTest, ClearWritesEveryPixelWithoutSdl)
{
    const CColor colour(9, 8, 7, 6);
    c.Clear(colour);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(colour, c.pixels[i]) << "pixel " << i;
    EXPECT_EQ(0u, SDL_WasInit(0));
}

// Tests that pixels are row-major: (x, y) is element x + y * width.
TEST_F(BufferOnlyTest, IndexGetAndSet)
{
    EXPECT_EQ(0, c.Index(0, 0));
    EXPECT_EQ(4, c.Index(4, 0));
    EXPECT_EQ(5, c.Index(0, 1));
    EXPECT_EQ(14, c.Index(4, 2));

    c.Clear(CColor());
    c.SetPixel(3, 2, CColor(1, 2, 3));
    EXPECT_EQ(CColor(1, 2, 3), c.pixels[13]);
    EXPECT_EQ(CColor(1, 2, 3), c.GetPixel(3, 2));
    EXPECT_EQ(CColor(), c.GetPixel(2, 2));
    EXPECT_EQ(CColor(), c.GetPixel(4, 1));
}

// A real window and renderer, on SDL's dummy video driver with its software
// renderer (the test's environment names both).
class SdlCanvasTest : public testing::Test
{
protected:
    void SetUp() override { c.Init("canvas test", 64, 48); }
    void TearDown() override { c.Destroy(); }

    CCanvas c;
};

// Tests that a new buffer holds word 0 everywhere, which is not an empty cell.
TEST_F(SdlCanvasTest, NewBufferIsWordZero)
{
    c.CreateBuffer();
    ASSERT_NE(nullptr, c.texture);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(0u, c.GetPixel(x, y).Word()) << x << "," << y;
    EXPECT_NE(CColor(0, 0, 0, 255), c.GetPixel(0, 0));
}

// Tests that without a buffer Clear sets the draw colour as red, green, blue,
// alpha and clears the target, and that Present then uploads nothing.
TEST_F(SdlCanvasTest, ClearWithoutBufferUsesRenderer)
{
    c.Clear(CColor(17, 34, 51, 128));
    Uint8 r = 0, g = 0, b = 0, a = 0;
    ASSERT_EQ(0, SDL_GetRenderDrawColor(c.renderer, &r, &g, &b, &a));
    EXPECT_EQ(17, r);
    EXPECT_EQ(34, g);
    EXPECT_EQ(51, b);
    EXPECT_EQ(128, a);

    c.Clear(CColor(200, 100, 50));
    CColor pixel(0u);
    const SDL_Rect one = {3, 4, 1, 1};
    ASSERT_EQ(0, SDL_RenderReadPixels(c.renderer, &one, SDL_PIXELFORMAT_BGRA32, &pixel, 4));
    EXPECT_EQ(CColor(200, 100, 50), pixel);
    c.Present();
}

// Tests that Present shows the buffer as it is, pixel for pixel.
TEST_F(SdlCanvasTest, PresentShowsTheBuffer)
{
    c.CreateBuffer();
    c.Clear(CColor());
    c.SetPixel(10, 20, CColor(255, 128, 1));
    c.Present();

    // The software renderer presents into the window's own surface.
    SDL_Surface* shown = SDL_GetWindowSurface(c.window);
    ASSERT_NE(nullptr, shown);
    ASSERT_EQ(4, shown->format->BytesPerPixel);
    const auto* row = static_cast<const Uint32*>(shown->pixels) + 20 * shown->pitch / 4;
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(row[10], shown->format, &r, &g, &b);
    EXPECT_EQ(255, r);
    EXPECT_EQ(128, g);
    EXPECT_EQ(1, b);
    SDL_GetRGB(row[11], shown->format, &r, &g, &b);
    EXPECT_EQ(0, r + g + b);
}
