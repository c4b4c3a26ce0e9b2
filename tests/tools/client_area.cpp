// SPDX-License-Identifier: MIT
// client_area.cpp: where the Windows program's picture is on the screen, as
// Windows has it: waits up to SECONDS (default 30) for a top-level window
// named Quillimore and prints its client area in screen pixels as shell
// assignments, one a line: CLIENT_X, CLIENT_Y, CLIENT_WIDTH and
// CLIENT_HEIGHT, then the whole window's top left corner, frame and title
// bar included, WINDOW_X and WINDOW_Y. Exits with 1 when there is no such
// window.
//   client_area [SECONDS]
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Screen pixels, not the scaled units of a program unaware of the DPI.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const long seconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 30;
    HWND window = nullptr;
    for (long i = 0; i < seconds * 10 && window == nullptr; i++) {
        window = FindWindowW(nullptr, L"Quillimore");
        if (window == nullptr)
            Sleep(100);
    }
    RECT client;
    RECT frame;
    POINT origin = {0, 0};
    if (window == nullptr || GetClientRect(window, &client) == 0 ||
        ClientToScreen(window, &origin) == 0 || GetWindowRect(window, &frame) == 0) {
        std::fprintf(stderr, "client_area: no window named Quillimore\n");
        return 1;
    }
    std::printf("CLIENT_X=%ld\nCLIENT_Y=%ld\nCLIENT_WIDTH=%ld\nCLIENT_HEIGHT=%ld\n", origin.x,
                origin.y, client.right - client.left, client.bottom - client.top);
    std::printf("WINDOW_X=%ld\nWINDOW_Y=%ld\n", frame.left, frame.top);
    return 0;
}
