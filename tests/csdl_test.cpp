// SPDX-License-Identifier: MIT
// csdl_test.cpp: the facade hands its arguments to SDL as they are
#include <cstring>

#include <gtest/gtest.h>

#include "csdl.h"

// Tests, on SDL's dummy driver with its software renderer, that the window,
// renderer and texture SDL made are the ones asked for: each argument reached
// SDL in its own place.
TEST(CsdlTest, CallsPassTheirArgumentsOn)
{
    sdl.Init(SDL_INIT_VIDEO);
    SDL_Window* window = sdl.CreateWindow("facade test", 10, 20, 30, 40, SDL_WINDOW_BORDERLESS);
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_STREQ("facade test", SDL_GetWindowTitle(window));
    EXPECT_EQ(10, x);
    EXPECT_EQ(20, y);
    EXPECT_EQ(30, w);
    EXPECT_EQ(40, h);
    EXPECT_NE(0u, SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS);

    SDL_Renderer* renderer = sdl.CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    SDL_RendererInfo info;
    ASSERT_EQ(0, SDL_GetRendererInfo(renderer, &info));
    EXPECT_NE(0u, info.flags & SDL_RENDERER_TARGETTEXTURE);

    SDL_Texture* texture =
        sdl.CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, 7, 5);
    Uint32 format = 0;
    int access = 0;
    ASSERT_EQ(0, SDL_QueryTexture(texture, &format, &access, &w, &h));
    EXPECT_EQ(SDL_PIXELFORMAT_ABGR8888, format);
    EXPECT_EQ(SDL_TEXTUREACCESS_STREAMING, access);
    EXPECT_EQ(7, w);
    EXPECT_EQ(5, h);

    // The whole texture and the target start blank and grey, so that a copy
    // from or to the wrong place shows.
    const Uint32 blank[5][7] = {};
    sdl.UpdateTexture(texture, nullptr, blank, static_cast<int>(sizeof blank[0]));
    sdl.SetRenderDrawColor(renderer, 128, 128, 128, 255);
    sdl.RenderClear(renderer);

    // Two rows from a pitch wider than they are, into the texture's corner,
    // copied from there to another place on the target: each row starts a
    // pitch after the last, and each pixel lands where it was put.
    const Uint32 rows[2][3] = {{0xFF0000FFu, 0xFF00FF00u, 0u}, {0xFFFF0000u, 0u, 0u}};
    const SDL_Rect two = {0, 0, 2, 2};
    sdl.UpdateTexture(texture, &two, rows, static_cast<int>(sizeof rows[0]));
    const SDL_Rect there = {3, 1, 2, 2};
    sdl.RenderCopy(renderer, texture, &two, &there);
    Uint32 shown[2][2] = {};
    ASSERT_EQ(0, SDL_RenderReadPixels(renderer, &there, SDL_PIXELFORMAT_ABGR8888, shown,
                                      static_cast<int>(sizeof shown[0])));
    EXPECT_EQ(0xFF0000FFu, shown[0][0]);
    EXPECT_EQ(0xFF00FF00u, shown[0][1]);
    EXPECT_EQ(0xFFFF0000u, shown[1][0]);

    sdl.DestroyTexture(texture);
    sdl.DestroyRenderer(renderer);
    sdl.DestroyWindow(window);
    sdl.Quit();
}
