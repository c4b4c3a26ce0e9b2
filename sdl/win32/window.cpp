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

void KeepOnWorkArea(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_FALSE || info.subsystem != SDL_SYSWM_WINDOWS)
        return;
    HWND handle = info.info.win.window;
    RECT frame;
    MONITORINFO monitor;
    monitor.cbSize = sizeof monitor;
    if (GetWindowRect(handle, &frame) == 0 ||
        GetMonitorInfoW(MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST), &monitor) == 0)
        return;
    const RECT& work = monitor.rcWork;
    // Within the work area where it fits; where it does not, its left and
    // top edges, with the title bar, stay on it and the rest goes past the
    // right and bottom edges.
    LONG x = frame.left;
    LONG y = frame.top;
    if (x + (frame.right - frame.left) > work.right)
        x = work.right - (frame.right - frame.left);
    if (y + (frame.bottom - frame.top) > work.bottom)
        y = work.bottom - (frame.bottom - frame.top);
    if (x < work.left)
        x = work.left;
    if (y < work.top)
        y = work.top;
    if (x != frame.left || y != frame.top)
        SetWindowPos(handle, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
