/* SPDX-License-Identifier: MIT */
/* close_window.c: asks an X window to close, as a window manager's close
   button does: waits for a mapped window with the given name, sends it
   WM_DELETE_WINDOW, and asks again every half second, as a user would click
   again, and at once when a new window of that name shows up (SDL replaces
   its first window when it gives it an OpenGL renderer).
   Usage: close_window NAME [SECONDS [PID]]. Without PID it is done once no
   window of that name has been seen for a quarter of a second. With PID it
   asks only that process's windows (their _NET_WM_PID) and is done once the
   process has ended, however long the gap between its two windows: a loaded
   machine can make that gap longer than any fixed wait. Exits 0 when done,
   1 when the window did not show up or go in time, 2 when it is used wrongly
   or cannot open the display. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "find_window.h"

static int IgnoreError(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;
}

static void AskToClose(Display* display, Window window)
{
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

/* True once process PID has ended: gone, or a zombie that its parent has not
   yet waited for. */
static int HasEnded(long pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE* file = fopen(path, "r");
    if (!file)
        return 1;
    char line[512];
    const size_t n = fread(line, 1, sizeof line - 1, file);
    fclose(file);
    line[n] = '\0';
    /* The state follows the command's name, which is in parentheses. */
    const char* end = strrchr(line, ')');
    return end == NULL || end[1] == '\0' || end[2] == 'Z' || end[2] == 'X';
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: close_window NAME [SECONDS [PID]]\n");
        return 2;
    }
    const long ticks = (long)((argc > 2 ? atof(argv[2]) : 10.0) * 50);
    const long pid = argc > 3 ? atol(argv[3]) : 0;
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "close_window: cannot open the display\n");
        return 2;
    }
    /* The window may go between finding it and asking it. */
    XSetErrorHandler(IgnoreError);

    long asked = -1, absent = 0;
    Window last = 0;
    for (long tick = 0; tick < ticks; ++tick) {
        const Window window = FindWindowOf(display, DefaultRootWindow(display), argv[1], pid);
        absent = window ? 0 : absent + 1;
        const int done = pid != 0 ? HasEnded(pid) : absent >= 12;
        if (asked >= 0 && done) {
            XCloseDisplay(display);
            return 0;
        }
        if (pid != 0 && done)
            break;
        if (window && (window != last || tick - asked >= 25)) {
            AskToClose(display, window);
            asked = tick;
            last = window;
        }
        usleep(20000);
    }
    fprintf(stderr, "close_window: %s %s\n", argv[1], asked >= 0 ? "did not close" : "not found");
    XCloseDisplay(display);
    return 1;
}
