// The display layer: the two off-screen frames, the video mode, palette
// entries, single pixels and whole-frame copies.
#pragma once

#include <cstdint>

#include "pc/machine.h"

namespace show {

constexpr int FRAME_BYTES = 64000;        // 320 x 200, one palette index per pixel
constexpr int FRAME_BLOCK_BYTES = 64001;  // a frame and one spare byte
constexpr int FRAME_WIDTH = 320;

using Frame = std::uint8_t*;

struct Display {
    pc::Pc& pc;
    Frame workBuffer = nullptr;           // the frame being composed
    Frame backgroundBuffer = nullptr;     // the backdrop, copied in at every frame start
    Frame screenBuffer = nullptr;         // the adapter's display memory
    pc::ExitHandler previousExitHandler;  // the handler installed before ours
};

void initDisplay(Display& display);
void releaseDisplay(Display& display);

void setVideoMode(Display& display, std::uint16_t mode);
void setPaletteEntry(Display& display, std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// Stores colour at an offset of workBuffer. Offsets 0-64,000 are the block
// (64,000 is the spare byte); a store beyond the block is dropped.
inline void storeWorkPixel(Display& display, std::int32_t offset, std::uint8_t colour)
{
    if (static_cast<std::uint32_t>(offset) < static_cast<std::uint32_t>(FRAME_BLOCK_BYTES)) {
        display.workBuffer[offset] = colour;
    }
}

// Stores colour at offset y * 320 + x of workBuffer: a point off either edge
// lands at the other edge of a neighbouring row.
inline void plotPixel(Display& display, std::int16_t x, std::int16_t y, std::uint8_t colour)
{
    storeWorkPixel(display, y * 256 + y * 64 + x, colour);  // shifts and adds in the original
}

void copyFrame(const std::uint8_t* source, std::uint8_t* destination);
void zeroFrame(std::uint8_t* destination);

void restoreBackground(Display& display);
void presentFrame(Display& display);
void clearWorkBuffer(Display& display);

// Announces on the diagnostic port which formation of the show is playing.
void markFormation(Display& display, int formation);

}  // namespace show
