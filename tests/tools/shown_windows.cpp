// SPDX-License-Identifier: MIT
// shown_windows.cpp: the top-level windows that Windows shows, as Windows
// has them (visible, so on the screen and on the taskbar), one title a line
// in UTF-8, untitled ones as "(untitled)". What the X server maps can differ
// under Wine: the X window of a window hidden from another process can stay
// mapped (see docs/windows.md).
//   shown_windows
#include <windows.h>

#include <cstdio>

namespace {

BOOL CALLBACK PrintShown(HWND window, LPARAM)
{
    if (IsWindowVisible(window) == 0)
        return TRUE;
    wchar_t title[256];
    char line[1024];
    const int length = GetWindowTextW(window, title, sizeof title / sizeof title[0]);
    if (length <= 0 || WideCharToMultiByte(CP_UTF8, 0, title, length + 1, line, sizeof line,
                                           nullptr, nullptr) == 0) {
        std::puts("(untitled)");
        return TRUE;
    }
    std::puts(line);
    return TRUE;
}

}  // namespace

int main()
{
    return EnumWindows(PrintShown, 0) != 0 ? 0 : 1;
}
