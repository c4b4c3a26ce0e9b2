// SPDX-License-Identifier: MIT
// program.h: the window's title and the pause that ends every frame; the grid
// is in ant_rule.h and the ant count in ant_setup.h
#pragma once

#include <cstdint>

constexpr const char* kTitle = "Quillimore";
// Milliseconds, after each frame's present.
constexpr std::uint32_t kFrameDelayMs = 2;
