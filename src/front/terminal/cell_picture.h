// The PC's picture as terminal cells: every cell an upper and a lower
// picture point, each the colour of the brightest screen pixel it covers (so
// that no particle falls between points however small the picture, and every
// colour is one the DAC holds), in 24-bit colour, or on the 256 or the 16
// colours of terminals without it. On a palette a colour between the
// palette's levels is dithered: an ordered pattern, fixed to the points,
// mixes the levels around it so that a band of cells averages to the colour
// (the backdrop's ramp stays a ramp, not three flat stripes), and a point
// that does not change keeps its colour from frame to frame.
#pragma once

#include <cstdint>
#include <vector>

#include "front/terminal/picture_fit.h"
#include "pc/vga.h"

namespace front::terminal {

enum class ColourDepth {
    TrueColour,  // a cell colour is 0xRRGGBB
    Palette256,  // a cell colour is an index 16-255 of the 6 x 6 x 6 cube and grey ramp
    Palette16,   // a cell colour is one of the 16 colours 0-15 (SGR's order: 0 black, 1 red, 4 blue; 8-15 bright)
};

struct Cell {
    std::uint32_t upper = 0;
    std::uint32_t lower = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Cells row by row, fit.columns x fit.rows.
using CellPicture = std::vector<Cell>;

// The ordered pattern's threshold at a picture point, 0-15: a 4 x 4 Bayer
// matrix, so that every row of cells (two rows of points) holds 8 evenly
// spread thresholds in each 4 columns.
int ditherThreshold(int pointColumn, int pointRow);

// An 8-bit RGB colour on a palette (Palette256 or Palette16) at a point of
// the given threshold.
std::uint8_t ditheredColour(ColourDepth depth, std::uint8_t red, std::uint8_t green, std::uint8_t blue, int threshold);

// The red, green and blue of a 256-colour palette index 16-255.
std::uint32_t paletteColourRgb(std::uint8_t index);
// The red, green and blue taken for one of the 16 colours: the PC's own text
// colours, which most terminals' default colours are near.
std::uint32_t sixteenColourRgb(std::uint8_t index);

// Samples what the viewer sees (display memory through the DAC) into cells.
void samplePicture(const pc::Vga& vga, const PictureFit& fit, ColourDepth depth, CellPicture& cells);

}  // namespace front::terminal
