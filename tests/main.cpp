// SPDX-License-Identifier: MIT
// main.cpp: the unit tests run without a display, and each must leave the
// process as it found it
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

// This main is the tests' own, not one for SDL's entry shim to call.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <gtest/gtest.h>

#ifdef __linux__
#include <dirent.h>
#include <unistd.h>
#endif

#ifdef _WIN32
#define QUILLIMORE_ENVIRON _environ
#else
extern char** environ;
#define QUILLIMORE_ENVIRON environ
#endif

namespace {

// What one test could change and the next would then inherit: the
// environment, SDL's hints (those that the tests or the program set), whether
// SDL is running, and the open descriptors.
std::vector<std::string> ProcessState()
{
    std::vector<std::string> state;
    for (char** variable = QUILLIMORE_ENVIRON; *variable != nullptr; ++variable)
        state.push_back(std::string("environment ") + *variable);
    // Each hint is named as the variable of its name is, which holds for
    // SDLs older than some of the hints' macros too.
    for (const char* hint : {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER",
                             "SDL_QUIT_ON_LAST_WINDOW_CLOSE", "SDL_NO_SIGNAL_HANDLERS",
                             "SDL_WINDOWS_NO_CLOSE_ON_ALT_F4", "SDL_WINDOWS_ENABLE_MESSAGELOOP"}) {
        const char* value = SDL_GetHint(hint);
        state.push_back(std::string("hint ") + hint + (value != nullptr ? "=" : " unset") +
                        (value != nullptr ? value : ""));
    }
    state.push_back("SDL subsystems " + std::to_string(SDL_WasInit(SDL_INIT_EVERYTHING)));
#ifdef __linux__
    if (DIR* folder = opendir("/proc/self/fd")) {
        while (const dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name == "." || name == ".." || std::atoi(name.c_str()) == dirfd(folder))
                continue;
            char target[256];
            const ssize_t n =
                readlink(("/proc/self/fd/" + name).c_str(), target, sizeof target - 1);
            state.push_back("descriptor " + name + " " +
                            std::string(target, n > 0 ? static_cast<std::size_t>(n) : 0));
        }
        closedir(folder);
    }
#endif
    std::sort(state.begin(), state.end());
    return state;
}

// Fails a test that leaves the process other than it found it, naming what
// changed.
class StateCheck : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override { before = ProcessState(); }
    void OnTestEnd(const testing::TestInfo& test) override
    {
        const std::vector<std::string> after = ProcessState();
        std::vector<std::string> gone, added;
        std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                            std::back_inserter(gone));
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                            std::back_inserter(added));
        std::string changes;
        for (const std::string& line : gone)
            changes += "\n  before: " + line;
        for (const std::string& line : added)
            changes += "\n  after:  " + line;
        if (!changes.empty())
            ADD_FAILURE() << test.test_suite_name() << "." << test.name()
                          << " left the process changed:" << changes;
    }

private:
    std::vector<std::string> before;
};

}  // namespace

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
    testing::UnitTest::GetInstance()->listeners().Append(new StateCheck);
    return RUN_ALL_TESTS();
}
