// The VGA adapter: video mode, the DAC with its write-index and data ports,
// and the 64,000 bytes of mode-13h display memory.
#pragma once

#include <array>
#include <cstdint>

namespace pc {

constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 200;
constexpr int DISPLAY_BYTES = SCREEN_WIDTH * SCREEN_HEIGHT;
constexpr int PALETTE_ENTRIES = 256;

constexpr std::uint8_t MODE_TEXT = 0x03;      // 80 x 25 colour text
constexpr std::uint8_t MODE_GRAPHICS = 0x13;  // 320 x 200, 256 colours

constexpr std::uint16_t DAC_WRITE_INDEX_PORT = 0x3C8;
constexpr std::uint16_t DAC_DATA_PORT = 0x3C9;

// One DAC entry: red, green and blue intensities, 6 bits each (0-63).
struct DacColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const DacColour&, const DacColour&) = default;
};

using Palette = std::array<DacColour, PALETTE_ENTRIES>;

struct Vga {
    std::uint8_t mode = MODE_TEXT;
    Palette dac{};
    std::uint8_t dacWriteIndex = 0;
    int dacComponent = 0;  // which of red, green, blue the next data write sets
    std::array<std::uint8_t, DISPLAY_BYTES> displayMemory{};
};

// The palette a mode switch loads: 16 text colours, 16 greys, nine
// 24-colour hue rings and 8 blacks.
const Palette& defaultPalette();

// The first 16 entries: the standard text colours.
const DacColour& textColour(int colour);

void writeDacIndex(Vga& vga, std::uint8_t index);
void writeDacData(Vga& vga, std::uint8_t value);

// The BIOS mode switch: clears display memory, loads the default palette.
void switchMode(Vga& vga, std::uint8_t mode);

}  // namespace pc
