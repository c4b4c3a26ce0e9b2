// SPDX-License-Identifier: MIT
// color.h: one pixel of the canvas, and so one cell of the ants' world
#pragma once

#include <cstdint>
#include <cstring>

// Four bytes in memory order blue, green, red, alpha: exactly a pixel of
// SDL_PIXELFORMAT_BGRA32, so an array of CColor goes to the texture as it is.
// On a little-endian machine that format is SDL_PIXELFORMAT_ARGB8888 and the
// bytes read as one word are 0xAARRGGBB; on a big-endian one they read as
// 0xBBGGRRAA. The program only uses a word whole (compared, copied, masked
// all or nothing), so its byte order never matters.
class CColor
{
public:
    std::uint8_t b;
    std::uint8_t g;
    std::uint8_t r;
    std::uint8_t a;

    // Red, green, blue, alpha; the default is opaque black.
    explicit constexpr CColor(std::uint8_t red = 0, std::uint8_t green = 0, std::uint8_t blue = 0,
                              std::uint8_t alpha = 255)
        : b(blue), g(green), r(red), a(alpha)
    {
    }

    // From a packed word: its four bytes become the four fields as stored.
    explicit CColor(std::uint32_t word);

    // The four bytes read as one 32-bit word.
    std::uint32_t Word() const
    {
        std::uint32_t word;
        std::memcpy(&word, this, sizeof word);
        return word;
    }

    // Equal when all four bytes are, alpha included.
    bool operator==(CColor other) const { return Word() == other.Word(); }
    bool operator!=(CColor other) const { return !(*this == other); }
};

static_assert(sizeof(CColor) == 4, "a CColor is one BGRA32 pixel");
