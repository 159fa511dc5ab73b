/*
 * Paints each backdrop row in the palette index equal to its row number, and gives those entries a
 * blue ramp.
 */
#include "display/background.h"

void buildBackground(Display& display)
{
    // Inclusive, to clear the spare byte at 64,000 too.
    for (std::int32_t offset = 0; offset <= FRAME_BYTES; ++offset) display.backgroundBuffer[offset] = 0;
    for (int index = BACKDROP_FIRST_ROW; index <= BACKDROP_LAST_ROW; ++index) {
        // Blue runs from 0 at row 50 to 149 / 4 = 37 at row 199.
        setPaletteEntry(display, static_cast<std::uint8_t>(index), 0, 0, static_cast<std::uint8_t>((index - BACKDROP_FIRST_ROW) / 4));
    }
    for (std::int32_t x = 0; x < FRAME_WIDTH; ++x) {
        for (std::int32_t y = BACKDROP_FIRST_ROW; y <= BACKDROP_LAST_ROW; ++y) {
            display.backgroundBuffer[y * FRAME_WIDTH + x] = static_cast<std::uint8_t>(y);
        }
    }
}
