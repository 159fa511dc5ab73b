/*
 * Looks each display memory byte up in the DAC and writes its colour as three consecutive image
 * bytes.
 */
#include "front/visible_image.h"

namespace front {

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

}  // namespace front
