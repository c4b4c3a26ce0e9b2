/* SPDX-License-Identifier: MIT */
/* find_window.h: the test tools' search for a window by name. */
#ifndef QUILLIMORE_FIND_WINDOW_H
#define QUILLIMORE_FIND_WINDOW_H

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <string.h>

static int IsMapped(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

/* The process that says it owns WINDOW (its _NET_WM_PID), or 0. */
static long WindowPid(Display* display, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = NULL;
    long pid = 0;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data) {
        if (type == XA_CARDINAL && format == 32 && count == 1)
            pid = (long)*(unsigned long*)data;
        XFree(data);
    }
    return pid;
}

/* The first viewable window below PARENT (depth first) named NAME and, when
   PID is not 0, owned by that process; or 0. A window that another process
   left behind (one that has ended but whose windows the server has not yet
   destroyed) is then not taken for the one wanted. */
static Window FindWindowOf(Display* display, Window parent, const char* name, long pid)
{
    Window root, up, *children = NULL, found = 0;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* title = NULL;
        if (XFetchName(display, children[i], &title) && title) {
            if (strcmp(title, name) == 0 && IsMapped(display, children[i]) &&
                (pid == 0 || WindowPid(display, children[i]) == pid))
                found = children[i];
            XFree(title);
        }
        if (!found)
            found = FindWindowOf(display, children[i], name, pid);
    }
    if (children)
        XFree(children);
    return found;
}

/* The first viewable window named NAME, whoever owns it. */
static inline Window FindWindow(Display* display, Window parent, const char* name)
{
    return FindWindowOf(display, parent, name, 0);
}

#endif
