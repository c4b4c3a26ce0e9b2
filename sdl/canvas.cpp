// SPDX-License-Identifier: MIT
// canvas.cpp: window, renderer, texture, pixel buffer
#include "canvas.h"

#include <cstring>

CCanvas canvas;

namespace {

// The input devices' events. The program reads none of them, so they are kept
// out of SDL's queue: a flood of them would otherwise outrun the one event a
// frame takes, and hold back the window's close request behind it.
constexpr Uint32 kIgnoredEvents[] = {
    SDL_KEYDOWN,
    SDL_KEYUP,
    SDL_TEXTEDITING,
    SDL_TEXTINPUT,
    SDL_KEYMAPCHANGED,
    SDL_TEXTEDITING_EXT,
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
    SDL_JOYBATTERYUPDATED,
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

// The settings that decide whether closing the window, SIGINT and SIGTERM
// become SDL_QUIT, the one event the program ends on. A user may have set
// any of them (as variables of the same name) for some other program; here
// they keep their defaults whatever the environment says. Every other SDL
// setting, the video and render drivers among them, stays the user's.
struct Hint
{
    const char* name;
    const char* value;
};
constexpr Hint kClosingHints[] = {
    // "0" leaves the last window's close request a window event, which the
    // program drops, with no SDL_QUIT after it.
    {SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "1"},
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

void CCanvas::Init(const char* title, std::int32_t w, std::int32_t h)
{
    // Before SDL_Init: the signal handlers are installed there.
    for (const Hint& hint : kClosingHints)
        sdl.SetHintWithPriority(hint.name, hint.value, SDL_HINT_OVERRIDE);
    sdl.Init(SDL_INIT_VIDEO);
    // After SDL_Init, which turns text input on. Window events, user events
    // and SDL_QUIT stay in the queue.
    for (const Uint32 type : kIgnoredEvents)
        sdl.EventState(type, SDL_IGNORE);
    width = w;
    height = h;
    // Shown and nothing else, so the window cannot be resized.
    window = sdl.CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                              height, SDL_WINDOW_SHOWN);
    // No vertical sync: the frame is paced by the loop's own delay.
    renderer = sdl.CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
}

void CCanvas::CreateBuffer()
{
    // BGRA32 names the bytes' order in memory, which is CColor's on every
    // machine; ARGB8888 names a packed word in the machine's own byte order
    // and would swap the colours on a big-endian one. On a little-endian
    // machine the two are the same format.
    texture = sdl.CreateTexture(renderer, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STATIC, width,
                                height);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    pixels = new CColor[count];
    // Word 0 everywhere: black with alpha 0, which is not an empty cell yet.
    std::memset(static_cast<void*>(pixels), 0, count * sizeof(CColor));
}

void CCanvas::Clear(CColor colour)
{
    if (pixels == nullptr) {
        sdl.SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
        sdl.RenderClear(renderer);
        return;
    }
    // The screen shows this at the next Present.
    const std::int32_t count = width * height;
    for (std::int32_t i = 0; i < count; ++i)
        pixels[i] = colour;
}

void CCanvas::Present()
{
    if (pixels != nullptr) {
        sdl.UpdateTexture(texture, nullptr, pixels, width * static_cast<int>(sizeof(CColor)));
        sdl.RenderCopy(renderer, texture, nullptr, nullptr);
    }
    sdl.RenderPresent(renderer);
}

void CCanvas::Destroy()
{
    // Reverse order of creation; only CreateBuffer makes the texture.
    if (pixels != nullptr) {
        delete[] pixels;
        pixels = nullptr;
        sdl.DestroyTexture(texture);
    }
    sdl.DestroyRenderer(renderer);
    sdl.DestroyWindow(window);
    sdl.Quit();
}
