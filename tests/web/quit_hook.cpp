// SPDX-License-Identifier: MIT
// quit_hook.cpp: the program with a way for a test page to ask it to quit, as
// closing the window does on the desktop: SDL_QUIT queued through SDL's own
// SDL_PushEvent, for the program's next poll to take.
#include <SDL.h>
#include <emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE int quillimore_push_quit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    return SDL_PushEvent(&event);
}
