// SPDX-License-Identifier: MIT
// console.h: the console window that Windows makes for the program when it
// is started from Explorer
#pragma once

// When the program is the only process on its console (Windows made that
// console for it alone, and closes it the moment the program ends) and its
// standard output is that console, waits for a key, so that what it printed
// stays readable; the console's title says so. Started from a command prompt
// or with its output redirected, returns at once.
void HoldOwnConsole();
