#include "pc/vga.h"

namespace pc {

namespace {

// One ring of 24 hues from blue through magenta, red, yellow, green and cyan
// back towards blue, built from five intensity steps (lowest to highest).
void fillHueRing(Palette& palette, int first, const std::array<std::uint8_t, 5>& step)
{
    auto set = [&](int offset, int r, int g, int b) { palette[static_cast<std::size_t>(first + offset)] = {step[r], step[g], step[b]}; };
    for (int i = 0; i < 4; ++i) set(i, i, 0, 4);           // blue to magenta
    for (int i = 0; i < 4; ++i) set(4 + i, 4, 0, 4 - i);   // magenta to red
    for (int i = 0; i < 4; ++i) set(8 + i, 4, i, 0);       // red to yellow
    for (int i = 0; i < 4; ++i) set(12 + i, 4 - i, 4, 0);  // yellow to green
    for (int i = 0; i < 4; ++i) set(16 + i, 0, 4, i);      // green to cyan
    for (int i = 0; i < 4; ++i) set(20 + i, 0, 4 - i, 4);  // cyan to blue
}

Palette buildDefaultPalette()
{
    Palette palette{};
    // clang-format off
    const std::array<DacColour, 16> text = {{
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
        {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    }};
    // clang-format on
    for (int i = 0; i < 16; ++i) palette[static_cast<std::size_t>(i)] = text[static_cast<std::size_t>(i)];

    const std::array<std::uint8_t, 16> greys = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) {
        const std::uint8_t g = greys[static_cast<std::size_t>(i)];
        palette[static_cast<std::size_t>(16 + i)] = {g, g, g};
    }

    // clang-format off
    const std::array<std::array<std::uint8_t, 5>, 9> rings = {{
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
    }};
    // clang-format on
    for (int ring = 0; ring < 9; ++ring) fillHueRing(palette, 32 + ring * 24, rings[static_cast<std::size_t>(ring)]);
    // Entries 248-255 stay black.
    return palette;
}

}  // namespace

const Palette& defaultPalette()
{
    static const Palette palette = buildDefaultPalette();
    return palette;
}

const DacColour& textColour(int colour) { return defaultPalette()[static_cast<std::size_t>(colour & 15)]; }

void writeDacIndex(Vga& vga, std::uint8_t index)
{
    vga.dacWriteIndex = index;
    vga.dacComponent = 0;
}

void writeDacData(Vga& vga, std::uint8_t value)
{
    // The DAC keeps the low six bits of each intensity.
    const std::uint8_t intensity = value & 0x3F;
    DacColour& entry = vga.dac[vga.dacWriteIndex];
    switch (vga.dacComponent) {
    case 0: entry.red = intensity; break;
    case 1: entry.green = intensity; break;
    default: entry.blue = intensity; break;
    }
    if (++vga.dacComponent == 3) {
        vga.dacComponent = 0;
        ++vga.dacWriteIndex;  // wraps from 255 to 0 like the hardware
    }
}

void switchMode(Vga& vga, std::uint8_t mode)
{
    vga.mode = mode;
    vga.displayMemory.fill(0);
    vga.dac = defaultPalette();
    vga.dacWriteIndex = 0;
    vga.dacComponent = 0;
}

}  // namespace pc
