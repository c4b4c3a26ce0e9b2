// SPDX-License-Identifier: MIT
// events.h: the event pump with its quit flag, and the frame delay
#pragma once

#include "csdl.h"

class CEvents
{
public:
    bool quit = false;

    // Takes at most one event from SDL's queue; SDL_QUIT sets the flag.
    void Poll();
    // True from the first SDL_QUIT taken on.
    bool IsQuit() const { return quit; }
    void Delay(Uint32 milliseconds);
};

extern CEvents events;
