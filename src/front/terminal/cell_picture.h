// The PC's picture as terminal cells: every cell an upper and a lower
// picture point, each the colour of the brightest screen pixel it covers (so
// that no particle falls between points however small the picture, and every
// colour is one the DAC holds), in 24-bit colour or on the 256-colour palette
// of terminals without it.
#pragma once

#include <cstdint>
#include <vector>

#include "front/terminal/picture_fit.h"
#include "pc/vga.h"

namespace front::terminal {

enum class ColourDepth {
    TrueColour,  // a cell colour is 0xRRGGBB
    Palette256,  // a cell colour is an index 16-255 of the 6 x 6 x 6 cube and grey ramp
};

struct Cell {
    std::uint32_t upper = 0;
    std::uint32_t lower = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Cells row by row, fit.columns x fit.rows.
using CellPicture = std::vector<Cell>;

// The nearest colour of the 256-colour palette (16-255) to an 8-bit RGB
// colour; a colour plainly of one hue is given the nearest of the colours
// that keep that hue (black among them), never a grey.
std::uint8_t nearestPaletteColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// The red, green and blue of a 256-colour palette index 16-255.
std::uint32_t paletteColourRgb(std::uint8_t index);

// Samples what the viewer sees (display memory through the DAC) into cells.
void samplePicture(const pc::Vga& vga, const PictureFit& fit, ColourDepth depth, CellPicture& cells);

}  // namespace front::terminal
