// SPDX-License-Identifier: MIT
// csdl.cpp: SDL calls, each tested straight after it returns
#include "csdl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include "win32/console.h"
#include "win32/window.h"
#endif

CSDL sdl;

// Before 2.0.22 the setting is only the variable, which SDL_GetHint also
// reads, under the same name.
#ifndef SDL_HINT_VIDEODRIVER
#define SDL_HINT_VIDEODRIVER "SDL_VIDEODRIVER"
#endif

namespace {

// True when SDL's video-driver setting names the driver: the SDL_VIDEODRIVER
// variable, or the hint of that name, a comma-separated list that SDL matches
// without regard to case.
bool IsNamedVideoDriver(const char* driver)
{
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const std::size_t length = std::strlen(driver);
    while (named != nullptr && *named != '\0') {
        const char* comma = std::strchr(named, ',');
        const std::size_t n =
            comma != nullptr ? static_cast<std::size_t>(comma - named) : std::strlen(named);
        if (n == length && SDL_strncasecmp(named, driver, n) == 0)
            return true;
        named = comma != nullptr ? comma + 1 : nullptr;
    }
    return false;
}

// The variable's value, or null when it is unset or empty.
const char* ValueOf(const char* name)
{
    const char* value = SDL_getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// The text with its control characters written as \n, \r, \t or \xHH and
// everything else as it is.
std::string EscapeControls(const char* text)
{
    std::string shown;
    for (; *text != '\0'; ++text) {
        const auto c = static_cast<unsigned char>(*text);
        if (c >= 0x20 && c != 0x7F) {
            shown += *text;
            continue;
        }
        char hex[5];
        SDL_snprintf(hex, sizeof hex, "\\x%02x", c);
        shown += c == '\n' ? "\\n" : c == '\r' ? "\\r" : c == '\t' ? "\\t" : hex;
    }
    return shown;
}

}  // namespace

void CSDL::Init(Uint32 flags)
{
#ifdef _WIN32
    // Started from the Start menu or Explorer, the console Windows made for
    // the program would sit beside its window: out of sight until there is
    // a line to read on it.
    HideOwnConsole();
#endif
    if (SDL_Init(flags) != 0)
        Error("CSDL::Init");
    if ((flags & SDL_INIT_VIDEO) == 0)
        return;
    // SDL ends up on one of these when it can reach no display at all; the
    // program would then run on, unseen, until killed.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool showsNothing = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                                    std::strcmp(driver, "dummy") == 0);
    if (!showsNothing || IsNamedVideoDriver(driver))
        return;
    // Each as "NAME=value", or "NAME not set" when it is unset or empty;
    // whole, however long, up to the length of SDL's error text.
    const char* x11 = ValueOf("DISPLAY");
    const char* wayland = ValueOf("WAYLAND_DISPLAY");
    SDL_SetError("no display could be opened (DISPLAY%s%s, WAYLAND_DISPLAY%s%s); SDL fell back to "
                 "its %s video driver, which shows nothing",
                 x11 != nullptr ? "=" : " not set", x11 != nullptr ? x11 : "",
                 wayland != nullptr ? "=" : " not set", wayland != nullptr ? wayland : "", driver);
    Error("CSDL::Init");
}

void CSDL::SetHintWithPriority(const char* name, const char* value, SDL_HintPriority priority)
{
    if (SDL_SetHintWithPriority(name, value, priority) == SDL_FALSE) {
        SDL_SetError("%s could not be set to %s", name, value);
        Error("CSDL::SetHintWithPriority");
    }
}

Uint8 CSDL::EventState(Uint32 type, int state)
{
    return SDL_EventState(type, state);
}

SDL_Window* CSDL::CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags)
{
    SDL_Window* window = SDL_CreateWindow(title, x, y, w, h, flags);
    if (window == nullptr)
        Error("CSDL::CreateWindow");
#ifdef _WIN32
    if ((flags & SDL_WINDOW_FULLSCREEN) == 0) {
        FitClientArea(window, w, h);
        KeepOnWorkArea(window);
    }
#endif
    return window;
}

void CSDL::DestroyWindow(SDL_Window* window)
{
    SDL_DestroyWindow(window);
}

SDL_Renderer* CSDL::CreateRenderer(SDL_Window* window, int index, Uint32 flags)
{
    SDL_Renderer* renderer = SDL_CreateRenderer(window, index, flags);
    if (renderer == nullptr)
        Error("CSDL::CreateRenderer");
    return renderer;
}

void CSDL::DestroyRenderer(SDL_Renderer* renderer)
{
    SDL_DestroyRenderer(renderer);
}

void CSDL::SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    if (SDL_SetRenderDrawColor(renderer, r, g, b, a) != 0)
        Error("CSDL::SetRenderDrawColor");
}

void CSDL::RenderClear(SDL_Renderer* renderer)
{
    if (SDL_RenderClear(renderer) != 0)
        Error("CSDL::RenderClear");
}

void CSDL::RenderPresent(SDL_Renderer* renderer)
{
    SDL_RenderPresent(renderer);
}

SDL_Texture* CSDL::CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h)
{
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, access, w, h);
    if (texture == nullptr)
        Error("CSDL::CreateTexture");
    return texture;
}

void CSDL::UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch)
{
    if (SDL_UpdateTexture(texture, rect, pixels, pitch) != 0)
        Error("CSDL::UpdateTexture");
}

void CSDL::DestroyTexture(SDL_Texture* texture)
{
    SDL_DestroyTexture(texture);
}

void CSDL::RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                      const SDL_Rect* dstrect)
{
    if (SDL_RenderCopy(renderer, texture, srcrect, dstrect) != 0)
        Error("CSDL::RenderCopy");
}

int CSDL::PollEvent(SDL_Event* event)
{
    return SDL_PollEvent(event);
}

void CSDL::Delay(Uint32 milliseconds)
{
    SDL_Delay(milliseconds);
}

void CSDL::Quit()
{
    SDL_Quit();
}

void CSDL::Error(const char* scope)
{
    // SDL's text can quote the environment (a driver's name, DISPLAY), which
    // may hold a newline or a terminal's escape sequence: written escaped, it
    // stays one plain line.
    const std::string text = EscapeControls(SDL_GetError());
#ifdef _WIN32
    ShowOwnConsole();
#endif
    std::printf("Error in %s : %s\n", scope, text.c_str());
#ifdef _WIN32
    // Started from Explorer, the program's console closes with it: the line
    // stays there until a key is pressed, or for kHoldSeconds.
    std::fflush(stdout);
    HoldOwnConsole();
#endif
    std::exit(1);
}
