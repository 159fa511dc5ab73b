#include "front/terminal/cell_picture.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "host/visible_picture.h"

namespace front::terminal {

namespace {

constexpr std::array<int, 6> CUBE_LEVELS = {0, 95, 135, 175, 215, 255};
constexpr int CLEAR_HUE_CHROMA = 12;  // of 255: below it a colour is as good as grey or black
constexpr int HUE_TOLERANCE = 30;     // degrees a colour of the cube may be off a colour's hue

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

std::uint8_t cubeIndex(int r, int g, int b) { return static_cast<std::uint8_t>(16 + 36 * r + 6 * g + b); }

// The nearest colour of the cube or the grey ramp, by distance alone.
std::uint8_t nearestByDistance(int red, int green, int blue)
{
    const int r = nearestCubeStep(red), g = nearestCubeStep(green), b = nearestCubeStep(blue);
    const int cubeDistance = squaredDistance(red, green, blue, CUBE_LEVELS[r], CUBE_LEVELS[g], CUBE_LEVELS[b]);
    // The grey ramp: 24 greys 8, 18, ..., 238 at indices 232-255.
    const int average = (red + green + blue) / 3;
    const int greyStep = std::clamp((average - 3) / 10, 0, 23);
    const int grey = 8 + 10 * greyStep;
    const int greyDistance = squaredDistance(red, green, blue, grey, grey, grey);
    if (greyDistance < cubeDistance) return static_cast<std::uint8_t>(232 + greyStep);
    return cubeIndex(r, g, b);
}

// A colour's hue in degrees, 0-359, or -1 for a grey.
int hueOf(int red, int green, int blue)
{
    const int most = std::max({red, green, blue}), least = std::min({red, green, blue}), chroma = most - least;
    if (chroma == 0) return -1;
    int hue = 0;
    if (most == red)
        hue = 60 * (green - blue) / chroma;
    else if (most == green)
        hue = 120 + 60 * (blue - red) / chroma;
    else
        hue = 240 + 60 * (red - green) / chroma;
    return (hue + 360) % 360;
}

// Whether a colour is plainly of one hue: a good part of its strongest
// channel is not in the others. Such a colour is never matched with a grey,
// however near one is: the dark blue of the backdrop would come out as bands
// of grey.
bool clearHue(int red, int green, int blue)
{
    const int most = std::max({red, green, blue}), chroma = most - std::min({red, green, blue});
    return chroma >= CLEAR_HUE_CHROMA && 2 * chroma >= most;
}

// The cube's step at or below a channel's value.
int cubeStepBelow(int value)
{
    int step = 0;
    while (step + 1 < static_cast<int>(CUBE_LEVELS.size()) && CUBE_LEVELS[static_cast<std::size_t>(step + 1)] <= value) ++step;
    return step;
}

// The nearest of the cube's colours around a colour (each channel's step
// below or above it) that keep its hue; black, the dark end of every hue,
// keeps it too. None when no such colour is around.
std::optional<std::uint8_t> nearestOfTheSameHue(int red, int green, int blue)
{
    const int hue = hueOf(red, green, blue);
    const int channel[3] = {red, green, blue};
    int below[3], above[3];
    for (int c = 0; c < 3; ++c) {
        below[c] = cubeStepBelow(channel[c]);
        above[c] = CUBE_LEVELS[static_cast<std::size_t>(below[c])] == channel[c] ? below[c] : below[c] + 1;
    }
    std::optional<std::uint8_t> best;
    int bestDistance = 0;
    for (const int r : {below[0], above[0]}) {
        for (const int g : {below[1], above[1]}) {
            for (const int b : {below[2], above[2]}) {
                const int cr = CUBE_LEVELS[static_cast<std::size_t>(r)], cg = CUBE_LEVELS[static_cast<std::size_t>(g)],
                          cb = CUBE_LEVELS[static_cast<std::size_t>(b)];
                const int candidateHue = hueOf(cr, cg, cb);
                const int apart = std::abs(candidateHue - hue);
                const bool keepsHue = (r == 0 && g == 0 && b == 0) || (candidateHue >= 0 && std::min(apart, 360 - apart) <= HUE_TOLERANCE);
                const int distance = squaredDistance(red, green, blue, cr, cg, cb);
                if (keepsHue && (!best || distance < bestDistance)) {
                    best = cubeIndex(r, g, b);
                    bestDistance = distance;
                }
            }
        }
    }
    return best;
}

// The first and one-past-last source index that picture point `point` of
// `points` covers along a side of `sourceLength`; never empty, so a picture
// larger than the screen repeats pixels.
struct Span {
    int first;
    int last;
};

Span coveredSpan(int point, int points, int sourceLength)
{
    const int first = point * sourceLength / points;
    const int last = std::max(first + 1, (point + 1) * sourceLength / points);
    return {first, last};
}

}  // namespace

std::uint8_t nearestPaletteColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    if (clearHue(red, green, blue)) {
        if (const auto kept = nearestOfTheSameHue(red, green, blue)) return *kept;
    }
    return nearestByDistance(red, green, blue);
}

std::uint32_t paletteColourRgb(std::uint8_t index)
{
    if (index >= 232) {
        const std::uint32_t grey = 8 + 10 * (index - 232u);
        return grey << 16 | grey << 8 | grey;
    }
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

    std::vector<std::uint8_t> brightest(static_cast<std::size_t>(pointColumns));
    for (int pointRow = 0; pointRow < pointRows; ++pointRow) {
        const Span rowSpan = coveredSpan(pointRow, pointRows, pc::SCREEN_HEIGHT);
        const std::uint8_t* firstRow = vga.displayMemory.data() + rowSpan.first * pc::SCREEN_WIDTH;
        for (int column = 0; column < pointColumns; ++column)
            brightest[static_cast<std::size_t>(column)] = firstRow[columnSpans[static_cast<std::size_t>(column)].first];
        for (int y = rowSpan.first; y < rowSpan.last; ++y) {
            const std::uint8_t* pixels = vga.displayMemory.data() + y * pc::SCREEN_WIDTH;
            for (int column = 0; column < pointColumns; ++column) {
                const Span span = columnSpans[static_cast<std::size_t>(column)];
                std::uint8_t& best = brightest[static_cast<std::size_t>(column)];
                for (int x = span.first; x < span.last; ++x) {
                    if (brightness[pixels[x]] > brightness[best]) best = pixels[x];
                }
            }
        }
        Cell* cellRow = cells.data() + static_cast<std::size_t>(pointRow / 2) * static_cast<std::size_t>(fit.columns);
        for (int column = 0; column < pointColumns; ++column) {
            const std::uint32_t colour = colours[brightest[static_cast<std::size_t>(column)]];
            Cell& cell = cellRow[column];
            (pointRow % 2 == 0 ? cell.upper : cell.lower) = colour;
        }
    }
}

}  // namespace front::terminal
