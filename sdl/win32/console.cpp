// SPDX-License-Identifier: MIT
// console.cpp: a console made for the program alone stays out of sight until
// there is a line to read, then open for a while, or until a key
#include "console.h"

#include <windows.h>

#include <cwchar>

namespace {

// The console window HideOwnConsole hid, if it did.
HWND hidden = nullptr;

// Whether the program is the only process on its console: Windows made the
// console for it (started from Explorer, the Start menu, start or a
// launcher) and not a command prompt or PowerShell that shares it.
bool AloneOnConsole()
{
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

// Whether anyone can see the console: it has a window, and that window is
// shown. A launcher's "run hidden" (CREATE_NEW_CONSOLE with SW_HIDE) gives a
// console whose window stays hidden; CREATE_NO_WINDOW gives one with no
// window at all.
bool ConsoleShown()
{
    HWND window = GetConsoleWindow();
    return window != nullptr && IsWindowVisible(window) != 0;
}

bool IsConsole(DWORD which)
{
    DWORD mode = 0;
    HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetConsoleMode(handle, &mode) != 0;
}

// True once a key has been pressed on the console, waiting up to
// milliseconds for it.
bool KeyPressed(HANDLE input, DWORD milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return false;
        // The console's input is signalled while it holds events.
        const DWORD waited = WaitForSingleObject(input, static_cast<DWORD>(end - now));
        if (waited == WAIT_TIMEOUT)
            return false;
        if (waited != WAIT_OBJECT_0)
            return true;  // Nothing to wait on: no reason to hold the console.
        DWORD pending = 0;
        if (GetNumberOfConsoleInputEvents(input, &pending) == 0)
            return true;
        while (pending-- > 0) {
            INPUT_RECORD record;
            DWORD read = 0;
            if (ReadConsoleInputW(input, &record, 1, &read) == 0)
                return true;
            if (read == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown != 0)
                return true;
        }
    }
}

}  // namespace

void HideOwnConsole()
{
    if (!AloneOnConsole())
        return;
    HWND window = GetConsoleWindow();
    if (window != nullptr && IsWindowVisible(window) != 0) {
        ShowWindow(window, SW_HIDE);
        hidden = window;
    }
}

void ShowOwnConsole()
{
    if (hidden == nullptr || !IsConsole(STD_OUTPUT_HANDLE))
        return;
    ShowWindow(hidden, SW_SHOWNORMAL);
    SetForegroundWindow(hidden);
    hidden = nullptr;
}

void HoldOwnConsole()
{
    if (!IsConsole(STD_OUTPUT_HANDLE) || !AloneOnConsole() || !IsConsole(STD_INPUT_HANDLE) ||
        !ConsoleShown())
        return;
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    FlushConsoleInputBuffer(input);
    // The title, not the output, tells what to do: the output stays the one line.
    for (unsigned left = kHoldSeconds; left > 0; --left) {
        wchar_t title[96];
        std::swprintf(title, sizeof title / sizeof title[0],
                      L"Quillimore: press a key to close this window (it closes by itself in %u s)",
                      left);
        SetConsoleTitleW(title);
        if (KeyPressed(input, 1000))
            return;
    }
}
