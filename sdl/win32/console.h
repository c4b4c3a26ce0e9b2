// SPDX-License-Identifier: MIT
// console.h: the console window that Windows makes for the program when it
// is started from Explorer, the Start menu or a launcher
#pragma once

// How long, at most, an error line stays on a console made for the program
// alone before the program ends by itself: long enough to read one line (and
// select and copy it), short enough that a script, scheduler or launcher
// that started the program and presses no key gets its status within half a
// minute, and that an install or uninstall waiting for the program to end
// is held up no longer than that.
constexpr unsigned kHoldSeconds = 30;

// When the program is the only process on its console (Windows made that
// console for it alone, and closes it the moment the program ends), hides
// that console's window: the program's own window is all a person who
// started it from the Start menu sees. Started from a command prompt, whose
// console it shares, does nothing.
void HideOwnConsole();

// When HideOwnConsole hid the console and the standard output is that
// console, shows it again (before the line is written, so that it is drawn).
void ShowOwnConsole();

// When the program is the only process on its console, its standard output
// is that console and the console's window is shown, waits for a key, at
// most kHoldSeconds, so that what it printed stays readable; the console's
// title says so and counts the seconds down. Started from a command prompt,
// with its output redirected, or by a launcher that keeps the console out of
// sight (hidden, or with no window), returns at once.
void HoldOwnConsole();
