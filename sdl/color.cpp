// SPDX-License-Identifier: MIT
// color.cpp: a pixel from its packed word
#include "color.h"

CColor::CColor(std::uint32_t word)
{
    std::memcpy(this, &word, sizeof word);
}
