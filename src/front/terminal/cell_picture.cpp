/*
 * Shrinks or enlarges the PC's screen to terminal cells, two picture points per cell, one above
 * the other. Each point takes the brightest screen pixel it covers, and its palette entry is
 * looked up in a table of colours prepared once per call for the terminal's colour depth. For
 * 256-colour terminals that table holds palette indices instead of RGB values, found by comparing
 * the nearest cube colour with the nearest grey.
 */
#include "front/terminal/cell_picture.h"

#include <algorithm>
#include <array>

#include "host/visible_picture.h"

namespace front::terminal {

namespace {

constexpr std::array<int, 6> CUBE_LEVELS = {0, 95, 135, 175, 215, 255};

// The limits lie midway between neighbouring levels: 47.5 between 0 and 95, 115 between 95 and
// 135. From there the levels are 40 apart, so 154 gives step 2 (135) and 155 gives step 3 (175).
int nearestCubeStep(int value)
{
    if (value < 48) return 0;
    if (value < 115) return 1;
    return (value - 35) / 40;
}

int squaredDistance(int r1, int g1, int b1, int r2, int g2, int b2)
{
    return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

// The first and one-past-last source index that picture point `point` of
// `points` covers along a side of `sourceLength`; never empty, so a picture
// larger than the screen repeats pixels.
struct Span {
    int first;
    int last;
};

// One point's span ends where the next begins, so shrinking skips no pixel: at 80 points over 320
// pixels, point 1 covers 4 to 7. At 300 points over 200 pixels, points 0 and 1 both get pixel 0.
Span coveredSpan(int point, int points, int sourceLength)
{
    const int first = point * sourceLength / points;
    const int last = std::max(first + 1, (point + 1) * sourceLength / points);
    return {first, last};
}

}  // namespace

// Mid-grey 128 is 147 away from the cube's 135 levels but matches grey step 12 exactly, giving
// index 244. A tie goes to the cube.
std::uint8_t nearestPaletteColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const int r = nearestCubeStep(red), g = nearestCubeStep(green), b = nearestCubeStep(blue);
    const int cubeDistance = squaredDistance(red, green, blue, CUBE_LEVELS[r], CUBE_LEVELS[g], CUBE_LEVELS[b]);
    // The grey ramp: 24 greys 8, 18, ..., 238 at indices 232-255.
    const int average = (red + green + blue) / 3;
    // White averages 255 and would give step 25, past the ramp's end, hence the clamp.
    const int greyStep = std::clamp((average - 3) / 10, 0, 23);
    const int grey = 8 + 10 * greyStep;
    const int greyDistance = squaredDistance(red, green, blue, grey, grey, grey);
    if (greyDistance < cubeDistance) return static_cast<std::uint8_t>(232 + greyStep);
    return static_cast<std::uint8_t>(16 + 36 * r + 6 * g + b);
}

std::uint32_t paletteColourRgb(std::uint8_t index)
{
    if (index >= 232) {
        const std::uint32_t grey = 8 + 10 * (index - 232u);
        return grey << 16 | grey << 8 | grey;
    }
    // Indices below 16 come out as the cube's black. Index 208 becomes 192, which splits into
    // steps 5, 2 and 0, or RGB 255, 135, 0.
    const int cube = std::max(0, index - 16);
    const std::uint32_t r = CUBE_LEVELS[cube / 36], g = CUBE_LEVELS[cube / 6 % 6], b = CUBE_LEVELS[cube % 6];
    return r << 16 | g << 8 | b;
}

void samplePicture(const pc::Vga& vga, const PictureFit& fit, ColourDepth depth, CellPicture& cells)
{
    const int pointColumns = fit.columns;
    const int pointRows = 2 * fit.rows;
    cells.resize(static_cast<std::size_t>(fit.columns) * static_cast<std::size_t>(fit.rows));

    // Every palette entry's colour as the terminal takes it, and its brightness.
    host::ExpandedPalette expanded;
    host::expandPalette(vga.dac, expanded);
    std::array<std::uint32_t, pc::PALETTE_ENTRIES> colours{};
    std::array<int, pc::PALETTE_ENTRIES> brightness{};
    for (std::size_t index = 0; index < expanded.size(); ++index) {
        const auto [r, g, b] = expanded[index];
        colours[index] =
            depth == ColourDepth::TrueColour ? (std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b) : nearestPaletteColour(r, g, b);
        brightness[index] = r + g + b;
    }
    std::vector<Span> columnSpans(static_cast<std::size_t>(pointColumns));
    for (int column = 0; column < pointColumns; ++column)
        columnSpans[static_cast<std::size_t>(column)] = coveredSpan(column, pointColumns, pc::SCREEN_WIDTH);

    // Holds palette indices, not colours, so one entry serves both the brightness comparison and
    // the final colour lookup.
    std::vector<std::uint8_t> brightest(static_cast<std::size_t>(pointColumns));
    for (int pointRow = 0; pointRow < pointRows; ++pointRow) {
        const Span rowSpan = coveredSpan(pointRow, pointRows, pc::SCREEN_HEIGHT);
        // Each point starts from the first pixel it covers, so the comparison below never carries
        // over a value from the previous point row.
        const std::uint8_t* firstRow = vga.displayMemory.data() + rowSpan.first * pc::SCREEN_WIDTH;
        for (int column = 0; column < pointColumns; ++column)
            brightest[static_cast<std::size_t>(column)] = firstRow[columnSpans[static_cast<std::size_t>(column)].first];
        for (int y = rowSpan.first; y < rowSpan.last; ++y) {
            const std::uint8_t* pixels = vga.displayMemory.data() + y * pc::SCREEN_WIDTH;
            for (int column = 0; column < pointColumns; ++column) {
                const Span span = columnSpans[static_cast<std::size_t>(column)];
                std::uint8_t& best = brightest[static_cast<std::size_t>(column)];
                for (int x = span.first; x < span.last; ++x) {
                    // Strictly brighter, so among equals the pixel met first stays. Averaging
                    // instead would produce colours outside the palette and dim thin bright lines.
                    if (brightness[pixels[x]] > brightness[best]) best = pixels[x];
                }
            }
        }
        // Point rows 6 and 7 both land in cell row 3, the even one as its upper half. Together
        // they fill every cell, so leftovers from an earlier picture need no clearing.
        Cell* cellRow = cells.data() + static_cast<std::size_t>(pointRow / 2) * static_cast<std::size_t>(fit.columns);
        for (int column = 0; column < pointColumns; ++column) {
            const std::uint32_t colour = colours[brightest[static_cast<std::size_t>(column)]];
            Cell& cell = cellRow[column];
            (pointRow % 2 == 0 ? cell.upper : cell.lower) = colour;
        }
    }
}

}  // namespace front::terminal
