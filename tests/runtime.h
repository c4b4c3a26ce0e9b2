// SPDX-License-Identifier: MIT
// runtime.h: which SDL the tests run on, where SDLs differ by design
#pragma once

#include <SDL.h>

// The SDLs the program is tested on, as the tests tell them apart. Where one
// behaves differently by design, a test says in a table what each does.
enum class SdlRuntime {
    // SDL 2.0.14 to 2.0.21 (Debian 11): the video driver is the variable
    // alone, one name, and there is no offscreen driver to fall back to.
    Sdl2Early,
    // SDL 2.0.22 to 2.32 (Debian 12 and 13): with no display it falls back
    // to its offscreen driver.
    Sdl2,
    // sdl2-compat over SDL3 (Debian 13's libsdl2-compat, Fedora 42): SDL3
    // never falls back to a driver that shows nothing, grants its software
    // renderer to an accelerated request, and queues the close request as a
    // window event before SDL_QUIT.
    Compat,
};

// Found from the version the running library reports: sdl2-compat numbers
// its releases from 2.32.50 on.
inline SdlRuntime RunningSdl()
{
    SDL_version linked;
    SDL_GetVersion(&linked);
    if (SDL_VERSIONNUM(linked.major, linked.minor, linked.patch) < SDL_VERSIONNUM(2, 0, 22))
        return SdlRuntime::Sdl2Early;
    if (SDL_VERSIONNUM(linked.major, linked.minor, linked.patch) >= SDL_VERSIONNUM(2, 32, 50))
        return SdlRuntime::Compat;
    return SdlRuntime::Sdl2;
}

// A value for each runtime, in the order above.
template <typename T> struct PerRuntime
{
    T early;
    T sdl2;
    T compat;

    const T& Running() const
    {
        switch (RunningSdl()) {
        case SdlRuntime::Sdl2Early: return early;
        case SdlRuntime::Compat: return compat;
        case SdlRuntime::Sdl2: break;
        }
        return sdl2;
    }
};
