// SPDX-License-Identifier: MIT
// binary_test.cpp: the built program's failures, with no display needed
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "child.h"
#include "runtime.h"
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
// program at SDL_CreateRenderer after its window was opened. SDL3 under
// sdl2-compat grants its software renderer instead: there the program runs,
// showing nothing, until SIGTERM ends it with 0.
TEST(BinaryTest, NoAcceleratedRendererFailsCreateRenderer)
{
    const PerRuntime<bool> refused = {true, true, false};
    if (!refused.Running()) {
        const std::string granted = SdlErrorOf([] {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            unsetenv("SDL_RENDER_DRIVER");
            SDL_RendererInfo info;
            if (SDL_Init(SDL_INIT_VIDEO) != 0)
                return false;
            SDL_Window* window = SDL_CreateWindow("t", 0, 0, 640, 480, SDL_WINDOW_SHOWN);
            SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
            if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0)
                return false;
            SDL_SetError("%s%s", info.name,
                         (info.flags & SDL_RENDERER_ACCELERATED) != 0 ? " accelerated" : "");
            return true;
        });
        EXPECT_EQ("software", granted);
        const ChildResult r = RunProgram({"/usr/bin/timeout", "--preserve-status", "-s", "TERM",
                                          "1", QUILLIMORE_EMULATOR QUILLIMORE_BINARY},
                                         {"SDL_VIDEODRIVER=dummy", "SDL_RENDER_DRIVER="});
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(0, r.status) << "it ran for 1 s, then SIGTERM ended it";
        EXPECT_EQ("", r.out);
        return;
    }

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

// Tests that what the environment puts into the error line cannot make it two
// lines, or send the terminal an escape sequence: DISPLAY quoted in the
// no-display error, and a driver's name in SDL's own text.
TEST(BinaryTest, EnvironmentInTheErrorLineIsEscaped)
{
    const TempFolder runtime;
    ASSERT_FALSE(runtime.Path().empty());
    struct Case
    {
        std::vector<std::string> env;
        std::string out;
    };
    const Case cases[] = {
        {{"DISPLAY=:999\nError in CSDL::Fake : injected", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="},
         "Error in CSDL::Init : no display could be opened (DISPLAY=:999\\nError in CSDL::Fake : "
         "injected, WAYLAND_DISPLAY not set); SDL fell back to its offscreen video driver, which "
         "shows nothing\n"},
        {{"DISPLAY=", "WAYLAND_DISPLAY=w\x1b]0;title\x07", "SDL_VIDEODRIVER="},
         "Error in CSDL::Init : no display could be opened (DISPLAY not set, "
         "WAYLAND_DISPLAY=w\\x1b]0;title\\x07); SDL fell back to its offscreen video driver, "
         "which shows nothing\n"},
        {{"SDL_VIDEODRIVER=x\r\nError in CSDL::Fake : injected"},
         "Error in CSDL::Init : x\\r\\nError in CSDL::Fake : injected not available\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> env = c.env;
        env.push_back("XDG_RUNTIME_DIR=" + runtime.Path());
        // A sanitizer build's leak check would otherwise end the program at
        // exit, over what D-Bus keeps, before its output is flushed.
        env.emplace_back("LSAN_OPTIONS=suppressions=" QUILLIMORE_LSAN_SUPPRESSIONS);
        const ChildResult r = RunProgram({QUILLIMORE_EMULATOR QUILLIMORE_BINARY}, env);
        EXPECT_EQ(1, r.status);
        // Where SDL does not fall back to a driver that shows nothing, there
        // is no display to quote, only SDL's own line.
        const bool fallsBack = RunningSdl() == SdlRuntime::Sdl2;
        EXPECT_EQ(fallsBack || c.env[0].rfind("SDL_VIDEODRIVER=", 0) == 0
                      ? c.out
                      : "Error in CSDL::Init : No available video device\n",
                  r.out);
    }
}
