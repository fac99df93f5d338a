#pragma once
// The launcher's 16-bit colours (5-5-5: blue in bits 0-4, green in 5-9, red
// in 10-14) and how they become our pixels. Red keeps only its top four
// bits (bits 11-14), so the red field is always even and full white is never
// reached; the launcher's art is drawn with that in mind. Value 0 is the
// transparent colour of its keyed pictures: every colour darker than red 16,
// green 8 and blue 8 reduces to it.

#include <cstdint>

#include "platform/gfx/Surface.h"

using Colour16 = std::uint16_t;

constexpr Colour16 MakeColour16(std::uint16_t r, std::uint16_t g, std::uint16_t b)
{
    return static_cast<Colour16>(((r >> 4) << 11) | ((g >> 3) << 5) | (b >> 3));
}

// A palette entry: byte 0 blue, byte 1 green, byte 2 red.
constexpr Colour16 PaletteEntryToColour16(std::uint32_t entry)
{
    return MakeColour16(static_cast<std::uint16_t>((entry >> 16) & 0xFF),
        static_cast<std::uint16_t>((entry >> 8) & 0xFF), static_cast<std::uint16_t>(entry & 0xFF));
}

// Our pixel of a 16-bit colour: each 5-bit field widened by repeating its top
// bits (31 gives 255, 0 gives 0), so 0 stays 0 and nothing else becomes 0.
constexpr platform::gfx::Pixel Widen16(Colour16 colour)
{
    const auto widen = [](unsigned field) { return int((field << 3) | (field >> 2)); };
    return platform::gfx::Rgb(widen((colour >> 10) & 31u), widen((colour >> 5) & 31u), widen(colour & 31u));
}

// A pixel reduced to the launcher's colours and widened again: what a
// picture's pixel shows as once loaded.
constexpr platform::gfx::Pixel Reduce16(platform::gfx::Pixel pixel)
{
    return Widen16(MakeColour16(static_cast<std::uint16_t>(platform::gfx::RedOf(pixel)),
        static_cast<std::uint16_t>(platform::gfx::GreenOf(pixel)),
        static_cast<std::uint16_t>(platform::gfx::BlueOf(pixel))));
}
