// SPDX-License-Identifier: MIT
// ant_rule.cpp: the step rule
#include "ant_rule.h"

#include "canvas.h"

// One cell along each heading: up, right, down, left.
static constexpr std::int32_t kStepX[4] = {0, 1, 0, -1};
static constexpr std::int32_t kStepY[4] = {-1, 0, 1, 0};

void MoveAnt(std::int32_t& x, std::int32_t& y, std::int32_t& dir, const CColor& color)
{
    const std::int32_t col = x;
    const std::int32_t row = y;
    // Once off the grid an ant stays off it: nothing here moves it back.
    if (col < 0 || col >= kGridWidth || row < 0 || row >= kGridHeight)
        return;

    // Whether a cell is empty cannot be predicted, so the step is plain
    // arithmetic, with no branch for the compiler to make: the turn is +3
    // (counter-clockwise) on an empty cell and +1 (clockwise) on a marked one,
    // mod 4 (& 3 is mod 4 for any heading), and the paint is the ant's colour
    // on an empty cell and black on a marked one.
    const std::uint32_t black = CColor().Word();
    const std::uint32_t isEmpty = canvas.GetPixel(col, row).Word() == black;
    const std::uint32_t ownBits = 0u - isEmpty;  // all ones on an empty cell
    const std::uint32_t heading = static_cast<std::uint32_t>(dir) + 1u + 2u * isEmpty;
    canvas.SetPixel(col, row, CColor(black ^ ((color.Word() ^ black) & ownBits)));
    dir = static_cast<std::int32_t>(heading & 3u);
    x = col + kStepX[heading & 3u];
    y = row + kStepY[heading & 3u];
}
