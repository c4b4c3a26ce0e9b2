// SPDX-License-Identifier: MIT
// bare_loop.cpp: the least SDL work a frame of the program can cost, as a
// yardstick: the same window, renderer and texture, the whole buffer uploaded,
// copied and presented, one event taken and the program's pause per frame,
// and a pixel written for each ant. No error handling beyond giving up.
#include <cstdint>
#include <cstdio>
#include <vector>

#include <SDL.h>

// The program's figures; only constants come from its headers.
#include "ant_rule.h"
#include "ant_setup.h"
#include "program.h"

int main(int argc, char* argv[])
{
    static_cast<void>(argc);
    static_cast<void>(argv);
    const int width = kGridWidth, height = kGridHeight;

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("bare_loop: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          width, height, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STATIC, width, height)
                                    : nullptr;
    if (texture == nullptr) {
        std::printf("bare_loop: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xFF000000u);

    bool quit = false;
    std::uint32_t frame = 0;
    while (!quit) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(kAntCount); ++i)
            pixels[(frame * 7919u + i * 104729u) % pixels.size()] ^= 0x00FFFFFFu;
        ++frame;
        SDL_Event event;
        if (SDL_PollEvent(&event) != 0 && event.type == SDL_QUIT)
            quit = true;
        SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        SDL_Delay(kFrameDelayMs);
    }

    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
