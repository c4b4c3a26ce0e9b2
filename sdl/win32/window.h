// SPDX-License-Identifier: MIT
// window.h: the size of the program's window on Windows
#pragma once

#include <SDL.h>

// Gives WINDOW a client area of exactly WIDTH x HEIGHT screen pixels. SDL
// sizes the frame from the window's DPI, but Windows (or Wine) can draw a
// frame of another DPI's size around it, a taller caption on a scaled display
// taking rows from the picture; the frame is then grown by what is missing.
// Does nothing when the client area is right already or the window is not a
// Windows one.
void FitClientArea(SDL_Window* window, int width, int height);

// Moves the window onto the work area of its monitor (the screen less the
// taskbar) where it is partly off it, as a window centred on a screen
// smaller than itself is: its title bar, by which it is moved and closed,
// stays on the screen.
void KeepOnWorkArea(SDL_Window* window);
