// SPDX-License-Identifier: MIT
// error_test.cpp: the facade's fatal error line and exit status
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "child.h"
#include "csdl.h"

// Tests that Error prints the scope and SDL's current text on standard output,
// exactly, and exits 1.
TEST(ErrorDeathTest, PrintsScopeAndSdlText)
{
    const ChildResult r = RunInChild([] {
        SDL_SetError("the %s failed with %d", "widget", 42);
        sdl.Error("CSDL::Something");
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("Error in CSDL::Something : the widget failed with 42\n", r.out);
}

// Tests that each checked wrapper ends the process with its own scope and the
// text SDL gave for the failure, when its SDL function really fails.
TEST(ErrorDeathTest, EveryCheckedCallFailsWithItsScope)
{
    struct Case
    {
        const char* scope;
        std::function<bool()> raw;  // the bare SDL call; true when it failed
        std::function<void()> wrapped;
    };
    const Case cases[] = {
        {"CSDL::Init", [] { return SDL_Init(SDL_INIT_VIDEO) != 0; },
         [] { sdl.Init(SDL_INIT_VIDEO); }},
        {"CSDL::CreateWindow", [] { return SDL_CreateWindow("t", 0, 0, 8, 8, 0) == nullptr; },
         [] { sdl.CreateWindow("t", 0, 0, 8, 8, 0); }},
        {"CSDL::CreateRenderer", [] { return SDL_CreateRenderer(nullptr, -1, 0) == nullptr; },
         [] { sdl.CreateRenderer(nullptr, -1, 0); }},
        {"CSDL::SetRenderDrawColor",
         [] { return SDL_SetRenderDrawColor(nullptr, 1, 2, 3, 4) != 0; },
         [] { sdl.SetRenderDrawColor(nullptr, 1, 2, 3, 4); }},
        {"CSDL::RenderClear", [] { return SDL_RenderClear(nullptr) != 0; },
         [] { sdl.RenderClear(nullptr); }},
        {"CSDL::CreateTexture",
         [] { return SDL_CreateTexture(nullptr, SDL_PIXELFORMAT_ARGB8888, 0, 8, 8) == nullptr; },
         [] { sdl.CreateTexture(nullptr, SDL_PIXELFORMAT_ARGB8888, 0, 8, 8); }},
        {"CSDL::UpdateTexture", [] { return SDL_UpdateTexture(nullptr, nullptr, "", 4) != 0; },
         [] { sdl.UpdateTexture(nullptr, nullptr, "", 4); }},
        {"CSDL::RenderCopy", [] { return SDL_RenderCopy(nullptr, nullptr, nullptr, nullptr) != 0; },
         [] { sdl.RenderCopy(nullptr, nullptr, nullptr, nullptr); }},
    };
    // SDL_Init fails on a video driver that does not exist; the other calls
    // fail on null handles or with SDL not started.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        const ChildResult raw = RunInChild([&] {
            if (!c.raw())
                std::exit(2);
            std::printf("%s", SDL_GetError());
        });
        ASSERT_EQ(0, raw.status) << "the bare call did not fail";
        ASSERT_FALSE(raw.out.empty());

        const ChildResult wrapped = RunInChild(c.wrapped);
        EXPECT_TRUE(wrapped.exited);
        EXPECT_EQ(1, wrapped.status);
        EXPECT_EQ("Error in " + std::string(c.scope) + " : " + raw.out + "\n", wrapped.out);
    }
    unsetenv("SDL_VIDEODRIVER");
}

// Tests that calls that succeed print nothing and return.
TEST(ErrorDeathTest, SuccessIsSilent)
{
    const ChildResult r = RunInChild([] {
        sdl.Init(SDL_INIT_VIDEO);
        SDL_Window* window = sdl.CreateWindow("t", 0, 0, 8, 8, 0);
        SDL_Renderer* renderer = sdl.CreateRenderer(window, -1, 0);
        sdl.SetRenderDrawColor(renderer, 1, 2, 3, 4);
        sdl.RenderClear(renderer);
        sdl.RenderPresent(renderer);
        sdl.DestroyRenderer(renderer);
        sdl.DestroyWindow(window);
        sdl.Quit();
    });
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.out);
}
