/*
 * Turns palette indices into 32-bit pixels through a table of colours. The table is filled from
 * the DAC, has its red and blue swapped in place where the texture wants that order, and is then
 * looked up once per byte of display memory. The order of the channels is thus settled per
 * palette, at no cost per pixel.
 */
#include "look/screen_palette.h"

#include <cstddef>

#include "host/visible_picture.h"

namespace look {

void convertPalette(const pc::Palette& dac, ScreenPalette& colours)
{
    host::ExpandedPalette expanded;
    host::expandPalette(dac, expanded);
    for (std::size_t index = 0; index < expanded.size(); ++index) {
        const host::Rgb8& colour = expanded[index];
        // Red 255, green 128 and blue 0 give 0xFFFF8000.
        colours[index] = 0xFF000000u | std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 | colour.blue;
    }
}

void swapRedAndBlue(ScreenPalette& colours)
{
    // 0xFF112233 becomes 0xFF332211; a second call would undo the first.
    for (std::uint32_t& colour : colours) colour = (colour & 0xFF00FF00u) | (colour >> 16 & 0xFFu) | (colour & 0xFFu) << 16;
}

void convertFrame(const std::array<std::uint8_t, pc::DISPLAY_BYTES>& displayMemory, const ScreenPalette& colours, std::uint32_t* pixels,
                  int pitchBytes)
{
    const std::uint8_t* source = displayMemory.data();
    auto* row = reinterpret_cast<std::uint8_t*>(pixels);
    for (int y = 0; y < pc::SCREEN_HEIGHT; ++y, row += pitchBytes, source += pc::SCREEN_WIDTH) {
        auto* out = reinterpret_cast<std::uint32_t*>(row);
        for (int x = 0; x < pc::SCREEN_WIDTH; ++x) out[x] = colours[source[x]];
    }
}

ChangedColours changedColours(const ScreenPalette& now, const ScreenPalette& before)
{
    ChangedColours changed;
    // Both tables must have the same channel order, or unchanged colours count as changed.
    for (std::size_t index = 0; index < now.size(); ++index) changed.any |= changed.flags[index] = now[index] != before[index];
    return changed;
}

void convertFramePart(const std::array<std::uint8_t, pc::DISPLAY_BYTES>& displayMemory, const ScreenPalette& colours, std::uint32_t* pixels,
                      int pitchBytes, const Rect& part)
{
    // Nothing is clipped: the part must lie within the 320 x 200 frame.
    for (int y = part.y; y < part.y + part.height; ++y) {
        const std::uint8_t* source = displayMemory.data() + static_cast<std::size_t>(y) * pc::SCREEN_WIDTH;
        auto* out = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitchBytes);
        for (int x = part.x; x < part.x + part.width; ++x) out[x] = colours[source[x]];
    }
}

}  // namespace look
