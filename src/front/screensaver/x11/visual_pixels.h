// Colours as the pixels of an X visual. The window's visual decides how
// red, green and blue are packed; the common one (24-bit depth in 32-bit
// pixels, red in the high byte) takes the picture's pixels as they are.
#pragma once

#include <cstdint>

namespace front::screensaver {

struct VisualMasks {
    unsigned long red = 0;
    unsigned long green = 0;
    unsigned long blue = 0;
};

// True when 0xAARRGGBB already is this visual's pixel (alpha, if it has
// any, in the top byte).
bool packsAsRgb(const VisualMasks& masks);

// The visual's pixel for a 0xAARRGGBB colour: each channel cut or widened
// to its mask's bits (alpha, if the visual has any, is left to the server).
unsigned long visualPixel(std::uint32_t rgb, const VisualMasks& masks);

}  // namespace front::screensaver
