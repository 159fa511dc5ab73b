/*
 * Puts each 8-bit channel into the bits its mask names and ORs the three into one pixel.
 */
#include "front/screensaver/x11/visual_pixels.h"

#include <bit>

namespace front::screensaver {

namespace {

unsigned long channel(std::uint32_t eightBit, unsigned long mask)
{
    // countr_zero of 0 is the type's full width, an undefined shift.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    // Mask 0xF800 has 5 bits: 0xFF becomes 0x1F, then 0xF800.
    const unsigned long value = bits <= 8 ? eightBit >> (8 - bits) : static_cast<unsigned long>(eightBit) << (bits - 8);
    return (value << shift) & mask;
}

}  // namespace

bool packsAsRgb(const VisualMasks& masks) { return masks.red == 0xFF0000 && masks.green == 0x00FF00 && masks.blue == 0x0000FF; }

unsigned long visualPixel(std::uint32_t rgb, const VisualMasks& masks)
{
    return channel((rgb >> 16) & 0xFF, masks.red) | channel((rgb >> 8) & 0xFF, masks.green) | channel(rgb & 0xFF, masks.blue);
}

}  // namespace front::screensaver
