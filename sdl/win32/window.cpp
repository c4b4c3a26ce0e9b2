// SPDX-License-Identifier: MIT
// window.cpp: a client area of the size asked for, whatever the frame's
#include "window.h"

#include <SDL_syswm.h>
#include <SDL_version.h>
#include <windows.h>

void FitClientArea(SDL_Window* window, int width, int height)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_FALSE || info.subsystem != SDL_SYSWM_WINDOWS)
        return;
    HWND hwnd = info.info.win.window;
    RECT client;
    RECT frame;
    if (GetClientRect(hwnd, &client) == 0 || GetWindowRect(hwnd, &frame) == 0)
        return;
    const int missing_width = width - (client.right - client.left);
    const int missing_height = height - (client.bottom - client.top);
    if (missing_width == 0 && missing_height == 0)
        return;
    SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left + missing_width,
                 frame.bottom - frame.top + missing_height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
