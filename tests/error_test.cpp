// SPDX-License-Identifier: MIT
// error_test.cpp: the facade's fatal error line and exit status
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "canvas.h"
#include "child.h"
#include "csdl.h"
#include "runtime.h"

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

// Tests that control characters in SDL's text are written as escapes, so that
// the error is always one line, while the rest of the text is kept as it is.
TEST(ErrorDeathTest, EscapesControlCharacters)
{
    const ChildResult r = RunInChild([] {
        SDL_SetError("%s", "a\nError in CSDL::Fake : b\r\t\x1b[2J\x7f\x01\x1f~ caf\xc3\xa9 \\n %d");
        sdl.Error("CSDL::Something");
    });
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(
        "Error in CSDL::Something : a\\nError in CSDL::Fake : b\\r\\t\\x1b[2J\\x7f\\x01\\x1f~ "
        "caf\xc3\xa9 \\n %d\n",
        r.out);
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
        // Every SDL started on its dummy driver, which has no OpenGL, refuses
        // an OpenGL window (without SDL_Init, sdl2-compat makes the window).
        {"CSDL::CreateWindow",
         [] {
             setenv("SDL_VIDEODRIVER", "dummy", 1);
             return SDL_Init(SDL_INIT_VIDEO) == 0 &&
                    SDL_CreateWindow("t", 0, 0, 8, 8, SDL_WINDOW_OPENGL) == nullptr;
         },
         [] {
             setenv("SDL_VIDEODRIVER", "dummy", 1);
             sdl.Init(SDL_INIT_VIDEO);
             sdl.CreateWindow("t", 0, 0, 8, 8, SDL_WINDOW_OPENGL);
         }},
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
    // SDL_Init fails on a video driver that does not exist, named in the
    // child only; the other calls fail on null handles.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        const ChildResult raw = RunInChild([&] {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            if (!c.raw())
                std::exit(2);
            std::printf("%s", SDL_GetError());
        });
        ASSERT_EQ(0, raw.status) << "the bare call did not fail";
        ASSERT_FALSE(raw.out.empty());

        const ChildResult wrapped = RunInChild([&] {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            c.wrapped();
        });
        EXPECT_TRUE(wrapped.exited);
        EXPECT_EQ(1, wrapped.status);
        EXPECT_EQ("Error in " + std::string(c.scope) + " : " + raw.out + "\n", wrapped.out);
    }
}

// Tests that a hint set with override priority wins over the variable of its
// name, and that a hint SDL refuses ends the process naming it, as SDL gives
// no text of its own then.
TEST(ErrorDeathTest, SetHintWithPriority)
{
    const ChildResult set = RunInChild([] {
        setenv("SDL_QUIT_ON_LAST_WINDOW_CLOSE", "0", 1);
        sdl.SetHintWithPriority("SDL_QUIT_ON_LAST_WINDOW_CLOSE", "1", SDL_HINT_OVERRIDE);
        std::printf("%s", SDL_GetHint("SDL_QUIT_ON_LAST_WINDOW_CLOSE"));
    });
    EXPECT_EQ(0, set.status);
    EXPECT_EQ("1", set.out);

    const ChildResult refused = RunInChild([] {
        SDL_SetHintWithPriority("QUILLIMORE_TEST_HINT", "1", SDL_HINT_OVERRIDE);
        sdl.SetHintWithPriority("QUILLIMORE_TEST_HINT", "2", SDL_HINT_NORMAL);
    });
    EXPECT_TRUE(refused.exited);
    EXPECT_EQ(1, refused.status);
    EXPECT_EQ("Error in CSDL::SetHintWithPriority : QUILLIMORE_TEST_HINT could not be set to 2\n",
              refused.out);
}

// Tests that CCanvas::Init holds each setting that makes closing and SIGINT
// and SIGTERM end the program at its default, over a variable of its name
// that says otherwise.
TEST(ErrorDeathTest, ClosingSettingsHoldOverTheEnvironment)
{
    struct Case
    {
        const char* name;
        PerRuntime<const char*> held;  // as SDL_GetHint reads it back
        const char* exported;
    };
    const Case cases[] = {
#if SDL_VERSION_ATLEAST(2, 0, 22)
        {"SDL_QUIT_ON_LAST_WINDOW_CLOSE", {"1", "1", "1"}, "0"},
#endif
        {"SDL_NO_SIGNAL_HANDLERS", {"0", "0", "0"}, "1"},
        // sdl2-compat hands it to SDL3 inverted, as SDL_WINDOWS_CLOSE_ON_ALT_F4
        // "1", and reads that back as it is.
        {"SDL_WINDOWS_NO_CLOSE_ON_ALT_F4", {"0", "0", "1"}, "1"},
        {"SDL_WINDOWS_ENABLE_MESSAGELOOP", {"1", "1", "1"}, "0"},
    };
    for (const Case& hint : cases) {
        SCOPED_TRACE(hint.name);
        const ChildResult r = RunInChild([&] {
            setenv(hint.name, hint.exported, 1);
            CCanvas c;
            c.Init("settings test", 8, 8);
            const char* value = SDL_GetHint(hint.name);
            std::printf("%s", value != nullptr ? value : "(unset)");
            c.Destroy();
        });
        EXPECT_EQ(0, r.status);
        EXPECT_EQ(hint.held.Running(), r.out) << "the exported value wins";
    }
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

// What the program prints when SDL fell back to a driver that shows nothing,
// unasked, with neither display set.
const char* const kFellBack =
    "no display could be opened (DISPLAY not set, WAYLAND_DISPLAY not set); "
    "SDL fell back to its offscreen video driver, which shows nothing";

// Tests that CSDL::Init ends the program when video was asked for and SDL
// could open no display, so took a driver that shows nothing unasked; and
// that such a driver named in SDL's setting (the variable, or its hint; one
// name of a list, in any case) runs, as does a start without video. Each SDL
// has its own say: SDL 2.0.14 reads the variable alone, takes it as one name,
// empty or not, and has no offscreen driver; SDL3 under sdl2-compat never
// falls back, and takes no list with a name in another case.
TEST(ErrorDeathTest, NoDisplayFailsInitUnlessTheDriverWasNamed)
{
    struct Case
    {
        const char* variable;  // SDL_VIDEODRIVER, or null for unset
        const char* hint;      // SDL_HINT_VIDEODRIVER set in the program, or null
        Uint32 flags;
        // After "Error in CSDL::Init : ", or null when it runs.
        PerRuntime<const char*> error;
    };
    const char* const none = "No available video device";
    const Case cases[] = {
        {nullptr, nullptr, SDL_INIT_VIDEO, {none, kFellBack, none}},
        {"", nullptr, SDL_INIT_VIDEO, {" not available", kFellBack, " not available"}},
        {nullptr, nullptr, SDL_INIT_EVENTS, {nullptr, nullptr, nullptr}},
        {"offscreen", nullptr, SDL_INIT_VIDEO, {"offscreen not available", nullptr, nullptr}},
        {"dummy", nullptr, SDL_INIT_VIDEO, {nullptr, nullptr, nullptr}},
        {"x11,OffScreen",
         nullptr,
         SDL_INIT_VIDEO,
         {"x11,OffScreen not available", nullptr, "x11,OffScreen not available"}},
        {nullptr, "offscreen", SDL_INIT_VIDEO, {none, nullptr, none}},
    };
    // No Wayland compositor either: an empty runtime folder.
    const TempFolder runtime;
    ASSERT_FALSE(runtime.Path().empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable ? c.variable : "(unset)") + " / " +
                     (c.hint ? c.hint : "(no hint)"));
        const ChildResult r = RunInChild([&] {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
            if (c.variable != nullptr)
                setenv("SDL_VIDEODRIVER", c.variable, 1);
            else
                unsetenv("SDL_VIDEODRIVER");
            if (c.hint != nullptr)
                SDL_SetHint("SDL_VIDEODRIVER", c.hint);
            sdl.Init(c.flags);
            sdl.Quit();
        });
        const char* error = c.error.Running();
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(error != nullptr ? 1 : 0, r.status);
        EXPECT_EQ(error != nullptr ? "Error in CSDL::Init : " + std::string(error) + "\n" : "",
                  r.out);
    }
}

// Tests that the no-display error names each display setting as the user left
// it: its value when set, "not set" when unset or empty. An SDL that does not
// fall back gives its own line instead, whatever the settings.
TEST(ErrorDeathTest, NoDisplayNamesTheDisplaysTried)
{
    const std::string kLong = "host-" + std::string(300, 'x') + ":0";
    struct Case
    {
        const char* display;  // DISPLAY, or null for unset
        const char* wayland;  // WAYLAND_DISPLAY, or null for unset
        std::string described;
    };
    const Case cases[] = {
        {"none", "wayland-none", "DISPLAY=none, WAYLAND_DISPLAY=wayland-none"},
        {"", "", "DISPLAY not set, WAYLAND_DISPLAY not set"},
        {nullptr, "wayland-none", "DISPLAY not set, WAYLAND_DISPLAY=wayland-none"},
        // A long name is shown whole.
        {kLong.c_str(), nullptr, "DISPLAY=" + kLong + ", WAYLAND_DISPLAY not set"},
    };
    // No compositor behind any name: an empty runtime folder.
    const TempFolder runtime;
    ASSERT_FALSE(runtime.Path().empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.described);
        const ChildResult r = RunInChild([&] {
            const auto set = [](const char* name, const char* value) {
                if (value != nullptr)
                    setenv(name, value, 1);
                else
                    unsetenv(name);
            };
            set("DISPLAY", c.display);
            set("WAYLAND_DISPLAY", c.wayland);
            setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
            unsetenv("SDL_VIDEODRIVER");
            sdl.Init(SDL_INIT_VIDEO);
        });
        EXPECT_EQ(1, r.status);
        // Where SDL does not fall back, its own text says there is no display.
        const PerRuntime<std::string> expected = {
            "No available video device",
            "no display could be opened (" + c.described +
                "); SDL fell back to its offscreen video driver, which shows nothing",
            "No available video device"};
        EXPECT_EQ("Error in CSDL::Init : " + expected.Running() + "\n", r.out);
    }
}
