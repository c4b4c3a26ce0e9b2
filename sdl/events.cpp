// SPDX-License-Identifier: MIT
// events.cpp: one event per call, and the pause between frames
#include "events.h"

CEvents events;

void CEvents::Poll()
{
    SDL_Event event;
    // Every other event is dropped unread.
    if (sdl.PollEvent(&event) != 0 && event.type == SDL_QUIT)
        quit = true;
}

void CEvents::Delay(Uint32 milliseconds)
{
    sdl.Delay(milliseconds);
}
