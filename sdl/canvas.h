// SPDX-License-Identifier: MIT
// canvas.h: window, renderer, texture and the pixel buffer behind them
#pragma once

#include <cstdint>

#include "color.h"
#include "csdl.h"

// The pixel buffer is both the picture and the ants' world: row-major, row 0
// at the top, laid out exactly like the BGRA32 texture it is uploaded to.
// Nothing is released unless Destroy is called.
class CCanvas
{
public:
    std::int32_t width;
    std::int32_t height;
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    CColor* pixels = nullptr;

    // SDL video, with the settings that turn closing and SIGINT and SIGTERM
    // into SDL_QUIT held at their defaults and the input devices' events kept
    // out of its queue, the window and its renderer.
    void Init(const char* title, std::int32_t w, std::int32_t h);
    // The static texture and a buffer of width * height words, all 0.
    void CreateBuffer();
    // Fills the buffer, or the render target while there is no buffer.
    void Clear(CColor colour);
    // Uploads the whole buffer, copies it to the window and shows it.
    void Present();
    // Buffer, texture, renderer, window, then SDL itself.
    void Destroy();

    // The pixel operations test nothing: callers keep 0 <= x < width,
    // 0 <= y < height, and call them only once the buffer exists.
    std::int32_t Index(std::int32_t x, std::int32_t y) const { return x + y * width; }
    void SetPixel(std::int32_t x, std::int32_t y, CColor colour) { pixels[Index(x, y)] = colour; }
    CColor GetPixel(std::int32_t x, std::int32_t y) const { return pixels[Index(x, y)]; }
};

extern CCanvas canvas;
