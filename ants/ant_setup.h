// SPDX-License-Identifier: MIT
// ant_setup.h: the ants' random start
#pragma once

#include <cstdint>

#include "color.h"

// How many ants the program runs.
constexpr std::int32_t kAntCount = 10;

// Gives ants 0 to count - 1, in that order, six values each from rand: column
// (mod grid width), row (mod grid height), heading (mod 4), then blue, green
// and red (mod 256). Colours are opaque. The caller seeds the generator.
void PlaceAnts(std::int32_t count, std::int32_t antX[], std::int32_t antY[], std::int32_t antDir[],
               CColor antColor[]);
