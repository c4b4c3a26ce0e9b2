// SPDX-License-Identifier: MIT
// window.cpp: a client area of the size asked for, whatever the frame's
#include "window.h"

#include <SDL_syswm.h>
#include <SDL_version.h>
#include <SDL_video.h>
#include <windows.h>

void FitClientArea(SDL_Window* window, int width, int height)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_FALSE || info.subsystem != SDL_SYSWM_WINDOWS)
        return;
    RECT client;
    if (GetClientRect(info.info.win.window, &client) == 0)
        return;
    const int missing_width = width - (client.right - client.left);
    const int missing_height = height - (client.bottom - client.top);
    if (missing_width == 0 && missing_height == 0)
        return;
    // Through SDL, which keeps a window that cannot be resized at the frame
    // it made for its size: asked for a larger one, it makes the frame that
    // much larger, and then reads back the client area, the size wanted.
    SDL_SetWindowSize(window, width + missing_width, height + missing_height);
}
