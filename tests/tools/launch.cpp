// SPDX-License-Identifier: MIT
// launch.cpp: starts a program as a launcher does when told to run it
// hidden, waits for it and prints its status and how long it ran, as shell
// assignments: STATUS (empty if it did not end within SECONDS, then ended
// by force) and MILLISECONDS. Exits with 1 when the program cannot be
// started.
//   launch hidden SECONDS EXE      a console of its own, its window hidden
//                                  (CREATE_NEW_CONSOLE, SW_HIDE)
//   launch no-window SECONDS EXE   a console without a window
//                                  (CREATE_NO_WINDOW)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4 ||
        (std::strcmp(argv[1], "hidden") != 0 && std::strcmp(argv[1], "no-window") != 0)) {
        std::fprintf(stderr, "usage: launch hidden|no-window SECONDS EXE\n");
        return 2;
    }
    const bool hidden = std::strcmp(argv[1], "hidden") == 0;
    const DWORD seconds = std::strtoul(argv[2], nullptr, 10);
    std::string command = std::string("\"") + argv[3] + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (hidden) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
    }
    PROCESS_INFORMATION process = {};
    const ULONGLONG started = GetTickCount64();
    if (CreateProcessA(argv[3], &command[0], nullptr, nullptr, FALSE,
                       hidden ? CREATE_NEW_CONSOLE : CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                       &process) == 0) {
        std::fprintf(stderr, "launch: cannot start %s (error %lu)\n", argv[3], GetLastError());
        return 1;
    }
    const DWORD waited = WaitForSingleObject(process.hProcess, seconds * 1000);
    const ULONGLONG ran = GetTickCount64() - started;
    DWORD status = 0;
    if (waited == WAIT_OBJECT_0 && GetExitCodeProcess(process.hProcess, &status) != 0) {
        std::printf("STATUS=%lu\n", status);
    } else {
        TerminateProcess(process.hProcess, 1);
        std::printf("STATUS=\n");
    }
    std::printf("MILLISECONDS=%llu\n", ran);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
