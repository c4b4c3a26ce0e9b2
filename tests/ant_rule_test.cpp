// SPDX-License-Identifier: MIT
// ant_rule_test.cpp: the step rule on the shared canvas
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ant_rule.h"
#include "canvas.h"
#include "color_print.h"

namespace {

// A heading as a failed check shows it.
std::string HeadingName(std::int32_t dir)
{
    static const char* const names[] = {"up", "right", "down", "left"};
    return dir >= 0 && dir < 4 ? names[dir] : "heading " + std::to_string(dir);
}

// Where a step left the ant, in words: "left, at 9,10". A check compares the
// whole of it at once, so a wrong turn gives one failure that names it, not
// one for the heading and more for the cell it led to.
std::string Place(std::int32_t dir, std::int32_t x, std::int32_t y)
{
    return HeadingName(dir) + ", at " + std::to_string(x) + "," + std::to_string(y);
}

}  // namespace

// The global canvas with a buffer of empty cells the size of the grid and no
// SDL behind it; the rule only ever touches the buffer.
class AntRuleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        canvas.width = kGridWidth;
        canvas.height = kGridHeight;
        canvas.pixels = new CColor[kGridWidth * kGridHeight];
        canvas.Clear(kEmpty);
    }
    void TearDown() override
    {
        delete[] canvas.pixels;
        canvas.pixels = nullptr;
    }

    static std::vector<CColor> Snapshot()
    {
        return std::vector<CColor>(canvas.pixels, canvas.pixels + kGridWidth * kGridHeight);
    }

    static constexpr CColor kEmpty = CColor(0, 0, 0, 255);
    const CColor ant = CColor(200, 150, 100);
};

// Tests one step from each heading, on an empty cell and on every kind of
// marked cell: the turn, the colour left behind and the move.
TEST_F(AntRuleTest, OneStep)
{
    struct Case
    {
        std::int32_t dir;
        CColor cell;  // the cell before the step
        std::int32_t newDir, newX, newY;
        bool paintsAnt;  // otherwise it clears to opaque black
    };
    const CColor empty(0, 0, 0, 255), other(0x12, 0x34, 0x56), own(200, 150, 100);
    const Case cases[] = {
        // Empty: a quarter turn counter-clockwise, then the ant's colour.
        {kUp, empty, kLeft, 9, 10, true},
        {kRight, empty, kUp, 10, 9, true},
        {kDown, empty, kRight, 11, 10, true},
        {kLeft, empty, kDown, 10, 11, true},
        // Marked: a quarter turn clockwise, then black.
        {kUp, other, kRight, 11, 10, false},
        {kRight, other, kDown, 10, 11, false},
        {kDown, other, kLeft, 9, 10, false},
        {kLeft, other, kUp, 10, 9, false},
        {kUp, own, kRight, 11, 10, false},
        // Opaque black but for one byte is marked, whichever byte it is:
        // blue, green, red or alpha; and black with alpha 0 above all.
        {kUp, CColor(0, 0, 1), kRight, 11, 10, false},
        {kUp, CColor(0, 1, 0), kRight, 11, 10, false},
        {kUp, CColor(1, 0, 0), kRight, 11, 10, false},
        {kUp, CColor(0, 0, 0, 254), kRight, 11, 10, false},
        {kUp, CColor(0, 0, 0, 0), kRight, 11, 10, false},
    };
    for (const Case& c : cases) {
        canvas.SetPixel(10, 10, c.cell);
        std::int32_t x = 10, y = 10, dir = c.dir;
        MoveAnt(x, y, dir, ant);
        const CColor left = c.paintsAnt ? ant : kEmpty;
        EXPECT_EQ(Place(c.newDir, c.newX, c.newY) + ", leaving " + testing::PrintToString(left),
                  Place(dir, x, y) + ", leaving " + testing::PrintToString(canvas.GetPixel(10, 10)))
            << "from heading " << HeadingName(c.dir) << " on " << testing::PrintToString(c.cell);
    }
}

// Tests that an ant paints an empty cell with exactly its colour, whatever its
// alpha: an ant's colour is a whole word, not three bytes over opaque black.
TEST_F(AntRuleTest, PaintsItsWholeColour)
{
    const CColor colours[] = {CColor(1, 2, 3, 0), CColor(200, 0, 0, 128), CColor(0u),
                              CColor(0, 0, 0, 254)};
    for (const CColor& colour : colours) {
        SCOPED_TRACE(testing::PrintToString(colour));
        canvas.SetPixel(10, 10, kEmpty);
        std::int32_t x = 10, y = 10, dir = kUp;
        MoveAnt(x, y, dir, colour);
        EXPECT_EQ(colour, canvas.GetPixel(10, 10));
    }
}

// Tests that an ant leaving by any border is stopped there for good and
// changes nothing more.
TEST_F(AntRuleTest, LeavingTheGridIsFinal)
{
    struct Case
    {
        std::int32_t x, y, dir;  // on an empty cell, so the ant turns counter-clockwise
        std::int32_t outDir, outX, outY;
    };
    const std::int32_t right = kGridWidth - 1, bottom = kGridHeight - 1;
    const std::int32_t midX = kGridWidth / 2, midY = kGridHeight / 2;
    const Case cases[] = {
        {0, midY, kUp, kLeft, -1, midY},
        {right, midY, kDown, kRight, kGridWidth, midY},
        {midX, bottom, kLeft, kDown, midX, kGridHeight},
        {midX, 0, kRight, kUp, midX, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << Place(c.dir, c.x, c.y));
        std::int32_t x = c.x, y = c.y, dir = c.dir;
        MoveAnt(x, y, dir, ant);
        const std::string out = Place(c.outDir, c.outX, c.outY);
        ASSERT_EQ(out, Place(dir, x, y)) << "the step off the grid";
        const std::vector<CColor> before = Snapshot();
        for (int step = 0; step < 3; ++step)
            MoveAnt(x, y, dir, ant);
        EXPECT_EQ(out, Place(dir, x, y)) << "off the grid, the ant moved on";
        EXPECT_TRUE(before == Snapshot()) << "off the grid, the ant changed the canvas";
    }
}

// Tests that an opaque-black ant leaves empty cells empty and so circles its
// 2 x 2 block, back at its start every fourth step, until another ant marks it.
TEST_F(AntRuleTest, BlackAntCirclesItsBlock)
{
    std::int32_t x = 100, y = 100, dir = kUp;
    const std::string path[4] = {Place(kLeft, 99, 100), Place(kDown, 99, 101),
                                 Place(kRight, 100, 101), Place(kUp, 100, 100)};
    for (int step = 0; step < 40; ++step) {
        MoveAnt(x, y, dir, kEmpty);
        ASSERT_EQ(path[step % 4], Place(dir, x, y)) << "step " << step;
    }
    EXPECT_TRUE(Snapshot() == std::vector<CColor>(kGridWidth * kGridHeight, kEmpty));

    // A mark in its way makes it turn the other way and erase the mark.
    canvas.SetPixel(100, 100, ant);
    MoveAnt(x, y, dir, kEmpty);
    EXPECT_EQ(101, x);
    EXPECT_EQ(kEmpty, canvas.GetPixel(100, 100));
}

// Tests one ant from the centre of an empty grid against the number of marked
// cells after n steps, OEIS A255938: its first 72 terms, then the highway,
// a(n + 104) = a(n) + 12 for every n > 9976.
TEST_F(AntRuleTest, MarkedCellsFollowA255938)
{
    const int prefix[72] = {0,  1,  2,  3,  4,  3,  4,  5,  6,  7,  6,  7,  8,  9,  10, 9,  8,  7,
                            6,  7,  6,  7,  8,  9,  10, 9,  10, 11, 12, 13, 12, 11, 10, 9,  10, 9,
                            10, 11, 12, 13, 12, 13, 14, 15, 16, 15, 14, 13, 12, 13, 12, 11, 12, 13,
                            12, 13, 14, 15, 16, 15, 14, 13, 12, 13, 12, 13, 14, 15, 16, 15, 16, 17};
    const int steps = 12000;
    std::vector<int> marked(steps + 1, 0);

    std::int32_t x = kGridWidth / 2, y = kGridHeight / 2, dir = kUp;
    int count = 0;
    for (int n = 1; n <= steps; ++n) {
        const std::int32_t cellX = x, cellY = y;
        const bool wasMarked = canvas.GetPixel(cellX, cellY) != kEmpty;
        MoveAnt(x, y, dir, ant);
        ASSERT_TRUE(x >= 0 && x < kGridWidth && y >= 0 && y < kGridHeight)
            << "left the grid at step " << n << ", " << Place(dir, x, y);
        const bool isMarked = canvas.GetPixel(cellX, cellY) != kEmpty;
        count += static_cast<int>(isMarked) - static_cast<int>(wasMarked);
        marked[n] = count;
    }

    // The running count watched only the cell stepped on: recount them all.
    int total = 0;
    for (std::int32_t i = 0; i < kGridWidth * kGridHeight; ++i)
        total += canvas.pixels[i] != kEmpty;
    EXPECT_EQ(marked[steps], total);

    // The first term that differs says the most; the ones after it follow.
    for (int n = 0; n < 72; ++n)
        ASSERT_EQ(prefix[n], marked[n]) << "n = " << n;
    for (int n = 9977; n + 104 <= steps; ++n)
        ASSERT_EQ(marked[n] + 12, marked[n + 104]) << "n = " << n;
    // Before n = 9977 the ant has not yet settled on the highway.
    EXPECT_NE(marked[9976] + 12, marked[9976 + 104]);
}
