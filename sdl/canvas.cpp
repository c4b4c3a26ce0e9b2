// SPDX-License-Identifier: MIT
// canvas.cpp: window, renderer, texture, pixel buffer
#include "canvas.h"

#include <cstring>

#include "canvas_lists.h"

CCanvas canvas;

void CCanvas::Init(const char* title, std::int32_t w, std::int32_t h)
{
    // Before SDL_Init: the signal handlers are installed there.
    for (const CHint& hint : kClosingHints)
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
