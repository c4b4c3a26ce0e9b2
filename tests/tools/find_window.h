/* SPDX-License-Identifier: MIT */
/* find_window.h: the test tools' search for a window by name. */
#ifndef QUILLIMORE_FIND_WINDOW_H
#define QUILLIMORE_FIND_WINDOW_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <string.h>

static int IsMapped(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

/* The first viewable window below PARENT (depth first) named NAME, or 0. */
static Window FindWindow(Display* display, Window parent, const char* name)
{
    Window root, up, *children = NULL, found = 0;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* title = NULL;
        if (XFetchName(display, children[i], &title) && title) {
            if (strcmp(title, name) == 0 && IsMapped(display, children[i]))
                found = children[i];
            XFree(title);
        }
        if (!found)
            found = FindWindow(display, children[i], name);
    }
    if (children)
        XFree(children);
    return found;
}

#endif
