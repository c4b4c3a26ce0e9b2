// SPDX-License-Identifier: MIT
// color_print.h: how a failed check shows a CColor
#pragma once

#include <ostream>

#include "color.h"

// GoogleTest finds this beside CColor and prints "CColor(r, g, b, a)" in
// place of the object's raw bytes, or "black" for the empty cell's opaque
// black, the colour most checks expect.
inline void PrintTo(const CColor& colour, std::ostream* os)
{
    if (colour == CColor()) {
        *os << "black";
        return;
    }
    *os << "CColor(" << static_cast<int>(colour.r) << ", " << static_cast<int>(colour.g) << ", "
        << static_cast<int>(colour.b) << ", " << static_cast<int>(colour.a) << ")";
}
