// SPDX-License-Identifier: MIT
// binary_test.cpp: the built program's failures, with no display needed
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "child.h"
#include <SDL.h>

// The program itself, after the emulator's command in a cross build (there
// the words end in commas, so they open the list of arguments).
#ifndef QUILLIMORE_EMULATOR
#define QUILLIMORE_EMULATOR
#endif

// What SDL says when the same calls fail in a process of their own; empty
// when they do not fail.
static std::string SdlErrorOf(const std::function<bool()>& fails)
{
    return RunInChild([&] {
               if (fails())
                   std::printf("%s", SDL_GetError());
           })
        .out;
}

// Tests that a video driver that does not exist ends the program at SDL_Init
// with SDL's own text and status 1.
TEST(BinaryTest, UnknownVideoDriverFailsInit)
{
    const std::string text = SdlErrorOf([] {
        setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
        return SDL_Init(SDL_INIT_VIDEO) != 0;
    });
    ASSERT_FALSE(text.empty());
    const ChildResult r =
        RunProgram({QUILLIMORE_EMULATOR QUILLIMORE_BINARY, "--ignored", "argument"},
                   {"SDL_VIDEODRIVER=no-such-driver"});
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Error in CSDL::Init : " + text + "\n", r.out);
}

// Tests that the dummy driver, which has no accelerated renderer, ends the
// program at SDL_CreateRenderer after its window was opened.
TEST(BinaryTest, NoAcceleratedRendererFailsCreateRenderer)
{
    const std::string text = SdlErrorOf([] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        unsetenv("SDL_RENDER_DRIVER");
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return false;
        SDL_Window* window = SDL_CreateWindow("t", 0, 0, 640, 480, SDL_WINDOW_SHOWN);
        return window != nullptr &&
               SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) == nullptr;
    });
    ASSERT_FALSE(text.empty());
    const ChildResult r = RunProgram({QUILLIMORE_EMULATOR QUILLIMORE_BINARY},
                                     {"SDL_VIDEODRIVER=dummy", "SDL_RENDER_DRIVER="});
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Error in CSDL::CreateRenderer : " + text + "\n", r.out);
}
