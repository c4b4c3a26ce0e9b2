/* SPDX-License-Identifier: MIT */
/* close_window.c: asks an X window to close, as a window manager's close
   button does: waits for a mapped window with the given name, sends it
   WM_DELETE_WINDOW, and asks again every half second, as a user would click
   again, until no window of that name is left (a program may replace its
   first window while it starts).  Usage: close_window NAME [SECONDS]; exits 0
   once the window is gone, 1 when it did not show up or go in time, 2 when
   it is used wrongly or cannot open the display. */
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

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: close_window NAME [SECONDS]\n");
        return 2;
    }
    const long ticks = (long)((argc > 2 ? atof(argv[2]) : 10.0) * 50);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "close_window: cannot open the display\n");
        return 2;
    }
    /* The window may go between finding it and asking it. */
    XSetErrorHandler(IgnoreError);

    /* Gone means absent for a quarter of a second, not just between two
       windows. */
    long asked = -1, absent = 0;
    for (long tick = 0; tick < ticks; ++tick) {
        const Window window = FindWindow(display, DefaultRootWindow(display), argv[1]);
        absent = window ? 0 : absent + 1;
        if (asked >= 0 && absent >= 12) {
            XCloseDisplay(display);
            return 0;
        }
        if (window && (asked < 0 || tick - asked >= 25)) {
            AskToClose(display, window);
            asked = tick;
        }
        usleep(20000);
    }
    fprintf(stderr, "close_window: %s %s\n", argv[1], asked >= 0 ? "did not close" : "not found");
    XCloseDisplay(display);
    return 1;
}
