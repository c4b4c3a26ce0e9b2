// SPDX-License-Identifier: MIT
// console.cpp: keeps a console made for the program alone open until a key
#include "console.h"

#include <windows.h>

void HoldOwnConsole()
{
    DWORD mode = 0;
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE || GetConsoleMode(output, &mode) == 0)
        return;
    // A command prompt shares its console with the program: it stays open.
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) != 1)
        return;
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE || GetConsoleMode(input, &mode) == 0)
        return;
    // The title, not the output, tells what to do: the output stays the one line.
    SetConsoleTitleW(L"Quillimore: press a key to close this window");
    FlushConsoleInputBuffer(input);
    INPUT_RECORD record;
    DWORD read = 0;
    while (ReadConsoleInputW(input, &record, 1, &read) != 0) {
        if (read == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown != 0)
            return;
    }
}
