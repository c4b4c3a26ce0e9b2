// SPDX-License-Identifier: MIT
// ant_rule.h: one step of Langton's ant on the shared canvas
#pragma once

#include <cstdint>

#include "color.h"

// The ants' grid, fixed by the rule itself; the canvas is opened at this size.
constexpr std::int32_t kGridWidth = 640;
constexpr std::int32_t kGridHeight = 480;

// Asks the compiler to unroll the loop that follows N times, where it can.
#if defined(__clang__) || defined(__GNUC__)
#define QUILLIMORE_PRAGMA(text) _Pragma(#text)
#define QUILLIMORE_UNROLL(n) QUILLIMORE_PRAGMA(GCC unroll n)
#else
#define QUILLIMORE_UNROLL(n)
#endif

// Headings, as seen on screen.
enum : std::int32_t { kUp = 0, kRight = 1, kDown = 2, kLeft = 3 };

// Advances one ant by one step on the global canvas. On an empty (opaque
// black) cell the ant turns counter-clockwise and paints the cell its own
// colour; on any other cell it turns clockwise and clears it to black; then it
// moves one cell. An ant off the grid is left as it is, and so is the canvas.
void MoveAnt(std::int32_t& x, std::int32_t& y, std::int32_t& dir, const CColor& color);
