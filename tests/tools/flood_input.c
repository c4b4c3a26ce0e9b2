/* SPDX-License-Identifier: MIT */
/* flood_input.c: a steady stream of input over an X window, through the XTEST
   extension, as a fast mouse or a stuck keyboard would send it.
   Usage: flood_input NAME motion|keys RATE SECONDS
   Waits up to 5 s for a mapped window with the given name, puts the pointer
   over it (and, for keys, the keyboard focus on it), then sends RATE events a
   second for SECONDS seconds: pointer motions between two points inside the
   window, or presses and releases of the A key (each one event). It catches
   up when it falls behind and waits for the server every few milliseconds,
   so what it counts has reached the server. Ends, after SECONDS or at SIGTERM
   or SIGINT, by printing the number of events sent and the rate reached;
   exits 0, or 1 when the window did not show up, 2 on wrong use. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "find_window.h"

static volatile sig_atomic_t stopped = 0;

static void Stop(int signal)
{
    (void)signal;
    stopped = 1;
}

static int IgnoreError(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;
}

static double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char** argv)
{
    if (argc != 5 || (strcmp(argv[2], "motion") != 0 && strcmp(argv[2], "keys") != 0)) {
        fprintf(stderr, "usage: flood_input NAME motion|keys RATE SECONDS\n");
        return 2;
    }
    const int keys = strcmp(argv[2], "keys") == 0;
    const double rate = atof(argv[3]);
    const double seconds = atof(argv[4]);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "flood_input: cannot open the display\n");
        return 2;
    }
    int event_base, error_base, major, minor;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        fprintf(stderr, "flood_input: the server has no XTEST extension\n");
        return 2;
    }
    XSetErrorHandler(IgnoreError);
    signal(SIGTERM, Stop);
    signal(SIGINT, Stop);

    Window window = 0;
    for (int tick = 0; tick < 250 && !window; ++tick) {
        window = FindWindow(display, DefaultRootWindow(display), argv[1]);
        if (!window)
            usleep(20000);
    }
    if (!window) {
        fprintf(stderr, "flood_input: %s not found\n", argv[1]);
        return 1;
    }

    /* The middle of the window, in screen coordinates. */
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), attributes.width / 2,
                          attributes.height / 2, &x, &y, &child);
    const int screen = DefaultScreen(display);
    XTestFakeMotionEvent(display, screen, x, y, CurrentTime);
    const KeyCode key = XKeysymToKeycode(display, XK_a);
    if (keys)
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);

    long sent = 0;
    int down = 0;
    const double start = Now();
    double now = start;
    while (now - start < seconds && !stopped) {
        const long due = (long)((now - start) * rate);
        for (; sent < due; ++sent) {
            if (keys) {
                down = !down;
                XTestFakeKeyEvent(display, key, down, CurrentTime);
            } else {
                XTestFakeMotionEvent(display, screen, x + (int)(sent & 1), y, CurrentTime);
            }
        }
        /* Every few milliseconds, a round trip: the server has taken them. */
        XSync(display, False);
        usleep(2000);
        now = Now();
    }
    if (down)
        XTestFakeKeyEvent(display, key, False, CurrentTime);
    XSync(display, False);
    const double elapsed = Now() - start;
    printf("%ld events in %.1f s, %.0f a second\n", sent, elapsed, (double)sent / elapsed);
    XCloseDisplay(display);
    return 0;
}
