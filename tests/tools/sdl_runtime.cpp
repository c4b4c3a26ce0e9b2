// SPDX-License-Identifier: MIT
// sdl_runtime.cpp: names the SDL it runs on, for the end-to-end tests' tables
// of what each SDL does: "early", "sdl2" or "compat" (see runtime.h), then
// the version the library reports, its video drivers, and the version built
// against.
#include <cstdio>
#include <string>

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "runtime.h"

int main()
{
    const char* name = "sdl2";
    switch (RunningSdl()) {
    case SdlRuntime::Sdl2Early: name = "early"; break;
    case SdlRuntime::Compat: name = "compat"; break;
    case SdlRuntime::Sdl2: break;
    }
    SDL_version linked;
    SDL_GetVersion(&linked);
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        drivers += std::string(i > 0 ? "," : "") + SDL_GetVideoDriver(i);
    std::printf("%s %d.%d.%d %s (built against %d.%d.%d)\n", name, linked.major, linked.minor,
                linked.patch, drivers.c_str(), SDL_MAJOR_VERSION, SDL_MINOR_VERSION,
                SDL_PATCHLEVEL);
    return 0;
}
