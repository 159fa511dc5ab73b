#include "display/background.h"

#include <algorithm>

namespace show {

void buildBackground(Display& display)
{
    std::fill_n(display.backgroundBuffer, FRAME_BLOCK_BYTES, std::uint8_t{0});  // the spare byte too
    for (int index = BACKDROP_FIRST_ROW; index <= BACKDROP_LAST_ROW; ++index) {
        setPaletteEntry(display, static_cast<std::uint8_t>(index), 0, 0, static_cast<std::uint8_t>((index - BACKDROP_FIRST_ROW) / 4));
    }
    // Each backdrop row in its own colour, the one its index names: the
    // whole row at once.
    for (std::int32_t y = BACKDROP_FIRST_ROW; y <= BACKDROP_LAST_ROW; ++y)
        std::fill_n(display.backgroundBuffer + y * FRAME_WIDTH, FRAME_WIDTH, static_cast<std::uint8_t>(y));
}

}  // namespace show
