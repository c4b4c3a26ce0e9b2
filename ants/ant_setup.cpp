// SPDX-License-Identifier: MIT
// ant_setup.cpp: drawing the ants' start from the standard generator
#include "ant_setup.h"

#include <cstdlib>

#include "ant_rule.h"

static std::uint8_t RandomByte()
{
    return static_cast<std::uint8_t>(std::rand() % 256);
}

void PlaceAnts(std::int32_t count, std::int32_t antX[], std::int32_t antY[], std::int32_t antDir[],
               CColor antColor[])
{
    for (std::int32_t i = 0; i < count; ++i) {
        antX[i] = std::rand() % kGridWidth;
        antY[i] = std::rand() % kGridHeight;
        antDir[i] = std::rand() % 4;
        // Blue is drawn first, then green, then red.
        const std::uint8_t blue = RandomByte();
        const std::uint8_t green = RandomByte();
        const std::uint8_t red = RandomByte();
        antColor[i] = CColor(red, green, blue, 255);
    }
}
