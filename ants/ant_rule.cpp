// ant_rule.cpp: the step rule
#include "ant_rule.h"

#include "canvas.h"

void MoveAnt(std::int32_t& x, std::int32_t& y, std::int32_t& dir, const CColor& color)
{
    // Once off the grid an ant stays off it: nothing here moves it back.
    if (x < 0 || x >= kGridWidth || y < 0 || y >= kGridHeight)
        return;

    const CColor empty;
    CColor paint = empty;
    if (canvas.GetPixel(x, y) == empty) {
        dir = (dir + 3) % 4;
        paint = color;
    } else {
        dir = (dir + 1) % 4;
    }
    canvas.SetPixel(x, y, paint);

    switch (dir) {
    case kUp: --y; break;
    case kRight: ++x; break;
    case kDown: ++y; break;
    case kLeft: --x; break;
    }
}
