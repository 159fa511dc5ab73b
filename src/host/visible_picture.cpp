/*
 * Looks up display memory in the DAC to fill an RGB image, and widens a palette to 8 bits;
 * visibleImage leaves the intensities at 6 bits.
 */
#include "host/visible_picture.h"

namespace host {

void visibleImage(const pc::Vga& vga, RgbImage& image)
{
    std::size_t out = 0;
    for (const std::uint8_t index : vga.displayMemory) {
        const pc::DacColour& colour = vga.dac[index];
        image[out++] = colour.red;
        image[out++] = colour.green;
        image[out++] = colour.blue;
    }
}

void expandPalette(const pc::Palette& dac, ExpandedPalette& colours)
{
    for (std::size_t index = 0; index < dac.size(); ++index) colours[index] = expandColour(dac[index]);
}

}  // namespace host
