// SPDX-License-Identifier: MIT
// csdl.h: the one way into SDL; every call is checked where it can fail
#pragma once

#include <SDL.h>

// A stateless facade with one method per SDL function the program uses,
// named after it without the prefix. A method whose SDL function reports
// failure ends the process through Error, so callers never see a failed call.
class CSDL
{
public:
    // Also fails when video was asked for and SDL could open no display, so
    // fell back to a driver that shows nothing (offscreen or dummy) that its
    // video-driver setting did not name.
    void Init(Uint32 flags);
    // Sets one of SDL's hints. SDL gives no text when it refuses (a hint set
    // before with a higher priority, or no memory), so the error names it.
    void SetHintWithPriority(const char* name, const char* value, SDL_HintPriority priority);
    // Sets whether events of one type enter the queue; returns the old state.
    Uint8 EventState(Uint32 type, int state);
    SDL_Window* CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags);
    void DestroyWindow(SDL_Window* window);
    SDL_Renderer* CreateRenderer(SDL_Window* window, int index, Uint32 flags);
    void DestroyRenderer(SDL_Renderer* renderer);
    void SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
    void RenderClear(SDL_Renderer* renderer);
    void RenderPresent(SDL_Renderer* renderer);
    SDL_Texture* CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h);
    void UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch);
    void DestroyTexture(SDL_Texture* texture);
    void RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                    const SDL_Rect* dstrect);
    int PollEvent(SDL_Event* event);
    void Delay(Uint32 milliseconds);
    void Quit();

    // Prints "Error in <scope> : <SDL's error text>" on standard output and
    // exits with status 1. Nothing is released first.
    [[noreturn]] void Error(const char* scope);
};

extern CSDL sdl;
