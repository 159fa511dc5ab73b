// The picture the viewer sees: every pixel of display memory through the DAC.
#pragma once

#include <array>
#include <cstdint>

#include "pc/vga.h"

namespace front {

constexpr int RGB_IMAGE_BYTES = pc::DISPLAY_BYTES * 3;

// R, G, B per pixel in offset order, each the 6-bit DAC intensity (0-63).
using RgbImage = std::array<std::uint8_t, RGB_IMAGE_BYTES>;

void visibleImage(const pc::Vga& vga, RgbImage& image);

// A 6-bit intensity on the full 8-bit range (63 becomes 255).
constexpr std::uint8_t expandIntensity(std::uint8_t sixBit)
{
    return static_cast<std::uint8_t>((sixBit * 255 + 31) / 63);
}

}  // namespace front
