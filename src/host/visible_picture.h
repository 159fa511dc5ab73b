// The picture the viewer sees: every pixel of display memory through the
// DAC, and the DAC's 6-bit intensities on the 8-bit range that screens,
// terminals and image files take.
#pragma once

#include <array>
#include <cstdint>

#include "pc/vga.h"

namespace host {

constexpr int RGB_IMAGE_BYTES = pc::DISPLAY_BYTES * 3;

// R, G, B per pixel in offset order, each the 6-bit DAC intensity (0-63).
using RgbImage = std::array<std::uint8_t, RGB_IMAGE_BYTES>;

void visibleImage(const pc::Vga& vga, RgbImage& image);

// A 6-bit intensity on the full 8-bit range (63 becomes 255).
constexpr std::uint8_t expandIntensity(std::uint8_t sixBit) { return static_cast<std::uint8_t>(((sixBit & 63) * 255 + 31) / 63); }

// One colour on the 8-bit range.
struct Rgb8 {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

constexpr Rgb8 expandColour(const pc::DacColour& colour)
{
    return {expandIntensity(colour.red), expandIntensity(colour.green), expandIntensity(colour.blue)};
}

using ExpandedPalette = std::array<Rgb8, pc::PALETTE_ENTRIES>;

// Every DAC entry on the 8-bit range.
void expandPalette(const pc::Palette& dac, ExpandedPalette& colours);

}  // namespace host
