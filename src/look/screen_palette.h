// The DAC's 6-bit colours as the 32-bit pixels a screen shows (the window's
// and both screensavers'), and a frame of palette indices converted through them.
#pragma once

#include <array>
#include <cstdint>

#include "look/picture_layout.h"
#include "pc/vga.h"

namespace look {

// One 0xAARRGGBB pixel per palette index, opaque, each intensity on the full
// 8-bit range.
using ScreenPalette = std::array<std::uint32_t, pc::PALETTE_ENTRIES>;

void convertPalette(const pc::Palette& dac, ScreenPalette& colours);

// The colours with red and blue changed places, 0xAABBGGRR: the window's
// textures take that order (SDL's XBGR8888), which a software GL copies as it
// is where it converts 0xAARRGGBB pixel by pixel.
void swapRedAndBlue(ScreenPalette& colours);

// Which palette indices show another colour than before, one flag each;
// the flags' first, or null when no colour changed (as look/changed_tiles
// takes them).
struct ChangedColours {
    std::array<bool, pc::PALETTE_ENTRIES> flags{};
    bool any = false;
    const bool* orNull() const { return any ? flags.data() : nullptr; }
};
ChangedColours changedColours(const ScreenPalette& now, const ScreenPalette& before);

// Writes the 320 x 200 pixels of display memory into rows of pitchBytes.
void convertFrame(const std::array<std::uint8_t, pc::DISPLAY_BYTES>& displayMemory, const ScreenPalette& colours, std::uint32_t* pixels,
                  int pitchBytes);

// Only the pixels of a part of the frame (`pixels` still points at the first).
void convertFramePart(const std::array<std::uint8_t, pc::DISPLAY_BYTES>& displayMemory, const ScreenPalette& colours, std::uint32_t* pixels,
                      int pitchBytes, const Rect& part);

}  // namespace look
