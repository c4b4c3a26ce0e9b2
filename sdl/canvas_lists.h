// SPDX-License-Identifier: MIT
// canvas_lists.h: the events CCanvas::Init keeps out of SDL's queue, and the
// settings it holds, for canvas.cpp and the tests that check both
#pragma once

#include <SDL.h>

// Each file that includes this (canvas.cpp, and the tests that check the
// lists) has the lists to itself, as canvas.cpp's own.
namespace {  // NOLINT(cert-dcl59-cpp,google-build-namespaces)

// The input devices' events. The program reads none of them, so they are kept
// out of SDL's queue: a flood of them would otherwise outrun the one event a
// frame takes, and hold back the window's close request behind it. A type
// newer than the oldest SDL the program builds with is named only where the
// SDL built against has it.
// NOLINTNEXTLINE(misc-definitions-in-headers): constant, and its own in each file
constexpr Uint32 kIgnoredEvents[] = {
    SDL_KEYDOWN,
    SDL_KEYUP,
    SDL_TEXTEDITING,
    SDL_TEXTINPUT,
    SDL_KEYMAPCHANGED,
#if SDL_VERSION_ATLEAST(2, 0, 22)  // since 2.0.22
    SDL_TEXTEDITING_EXT,
#endif
    SDL_MOUSEMOTION,
    SDL_MOUSEBUTTONDOWN,
    SDL_MOUSEBUTTONUP,
    SDL_MOUSEWHEEL,
    SDL_JOYAXISMOTION,
    SDL_JOYBALLMOTION,
    SDL_JOYHATMOTION,
    SDL_JOYBUTTONDOWN,
    SDL_JOYBUTTONUP,
    SDL_JOYDEVICEADDED,
    SDL_JOYDEVICEREMOVED,
#if SDL_VERSION_ATLEAST(2, 24, 0)  // since 2.24.0
    SDL_JOYBATTERYUPDATED,
#endif
    SDL_CONTROLLERAXISMOTION,
    SDL_CONTROLLERBUTTONDOWN,
    SDL_CONTROLLERBUTTONUP,
    SDL_CONTROLLERDEVICEADDED,
    SDL_CONTROLLERDEVICEREMOVED,
    SDL_CONTROLLERDEVICEREMAPPED,
    SDL_CONTROLLERTOUCHPADDOWN,
    SDL_CONTROLLERTOUCHPADMOTION,
    SDL_CONTROLLERTOUCHPADUP,
    SDL_CONTROLLERSENSORUPDATE,
#if SDL_VERSION_ATLEAST(2, 30, 0)  // since 2.30.0
    SDL_CONTROLLERSTEAMHANDLEUPDATED,
#endif
    SDL_FINGERDOWN,
    SDL_FINGERUP,
    SDL_FINGERMOTION,
    SDL_DOLLARGESTURE,
    SDL_DOLLARRECORD,
    SDL_MULTIGESTURE,
    SDL_DROPFILE,
    SDL_DROPTEXT,
    SDL_DROPBEGIN,
    SDL_DROPCOMPLETE,
    SDL_SENSORUPDATE,
};

// One of SDL's settings, and the value the program holds it at.
struct CHint
{
    const char* name;
    const char* value;
};

// The settings that decide whether closing the window, SIGINT and SIGTERM
// become SDL_QUIT, the one event the program ends on. A user may have set
// any of them (as variables of the same name) for some other program; here
// they keep their defaults whatever the environment says. Every other SDL
// setting, the video and render drivers among them, stays the user's.
// NOLINTNEXTLINE(misc-definitions-in-headers): constant, and its own in each file
constexpr CHint kClosingHints[] = {
#ifdef SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE  // since 2.0.22; before it, always so
    // "0" leaves the last window's close request a window event, which the
    // program drops, with no SDL_QUIT after it.
    {SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "1"},
#endif
    // "1" installs no handlers for SIGINT and SIGTERM, which then kill the
    // program instead of becoming SDL_QUIT.
    {SDL_HINT_NO_SIGNAL_HANDLERS, "0"},
    // Windows: "1" makes Alt+F4 an ordinary key, so it no longer closes.
    {SDL_HINT_WINDOWS_NO_CLOSE_ON_ALT_F4, "0"},
    // Windows: "0" stops SDL reading the window's messages, the close request
    // (WM_CLOSE) among them.
    {SDL_HINT_WINDOWS_ENABLE_MESSAGELOOP, "1"},
};

}  // namespace
