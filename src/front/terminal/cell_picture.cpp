#include "front/terminal/cell_picture.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "host/visible_picture.h"

namespace front::terminal {

namespace {

constexpr std::array<int, 6> CUBE_LEVELS = {0, 95, 135, 175, 215, 255};
constexpr int THRESHOLDS = 16;  // of the ordered pattern

// clang-format off
constexpr int BAYER[4][4] = {
    { 0,  8,  2, 10},
    {12,  4, 14,  6},
    { 3, 11,  1,  9},
    {15,  7, 13,  5},
};
// clang-format on

// Every grey of the 256 colours, darkest first: the cube's six and the
// ramp's 24 (8, 18, ..., 238 at 232-255).
struct Grey {
    int level;
    std::uint8_t index;
};
constexpr std::array<Grey, 30> GREYS = [] {
    std::array<Grey, 30> greys{};
    std::size_t count = 0;
    for (int step = 0; step < 6; ++step)
        greys[count++] = {CUBE_LEVELS[static_cast<std::size_t>(step)], static_cast<std::uint8_t>(16 + 43 * step)};
    for (int step = 0; step < 24; ++step) greys[count++] = {8 + 10 * step, static_cast<std::uint8_t>(232 + step)};
    for (std::size_t i = 1; i < greys.size(); ++i) {  // insertion sort, at compile time
        for (std::size_t j = i; j > 0 && greys[j - 1].level > greys[j].level; --j) std::swap(greys[j - 1], greys[j]);
    }
    return greys;
}();

// Whether a point of this threshold takes the upper of two levels for a
// value between them: 16 thresholds, so that `value` is met on average
// within a 32nd of the levels' distance.
bool takesUpper(int value, int lower, int upper, int threshold)
{
    return 2 * (value - lower) * THRESHOLDS > (2 * threshold + 1) * (upper - lower);
}

// A channel's step of the cube: the one below or above its value.
int cubeStep(int value, int threshold)
{
    int step = 0;
    while (step + 1 < static_cast<int>(CUBE_LEVELS.size()) && CUBE_LEVELS[static_cast<std::size_t>(step + 1)] <= value) ++step;
    const int lower = CUBE_LEVELS[static_cast<std::size_t>(step)];
    if (lower == value) return step;
    return takesUpper(value, lower, CUBE_LEVELS[static_cast<std::size_t>(step + 1)], threshold) ? step + 1 : step;
}

// On the 256 colours: a grey between its two neighbouring greys; any other
// colour each channel between its two neighbouring levels of the cube, the
// three with the same threshold, so that the colours mixed are few and
// their average is the colour. A channel on a level of the cube stays there:
// the backdrop's blue is never given red or green.
std::uint8_t dithered256(int red, int green, int blue, int threshold)
{
    if (red == green && green == blue) {
        std::size_t upper = 1;
        while (upper + 1 < GREYS.size() && GREYS[upper].level < red) ++upper;
        const Grey& below = GREYS[upper - 1];
        const Grey& above = GREYS[upper];
        if (red <= below.level) return below.index;
        if (red >= above.level) return above.index;
        return takesUpper(red, below.level, above.level, threshold) ? above.index : below.index;
    }
    return static_cast<std::uint8_t>(16 + 36 * cubeStep(red, threshold) + 6 * cubeStep(green, threshold) + cubeStep(blue, threshold));
}

struct Rgb {
    int red, green, blue;
};

Rgb rgbOf(std::uint32_t colour)
{
    return {static_cast<int>(colour >> 16 & 0xFF), static_cast<int>(colour >> 8 & 0xFF), static_cast<int>(colour & 0xFF)};
}

int squaredDistance(Rgb a, Rgb b)
{
    return (a.red - b.red) * (a.red - b.red) + (a.green - b.green) * (a.green - b.green) + (a.blue - b.blue) * (a.blue - b.blue);
}

// How a colour is mixed from two of the 16: `share` thresholds of 16 take
// the second.
struct Mix {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    int share = 0;
};

// Of two colours mixed far apart the eye sees the grain: a mix costs a part
// of its colours' distance, the more the more evenly they are mixed, so that
// a mix of two near colours wins over one of two far ones that averages a
// little nearer (dark and light grey for a grey, not black and white).
constexpr long GRAIN_COST_DIVISOR = 100;

// The 16 colours are no cube: the nearest of them, mixed with whichever
// other one in the share that comes nearest to the colour (or alone).
Mix mixOfSixteen(Rgb colour)
{
    std::array<Rgb, 16> sixteen{};
    std::uint8_t nearest = 0;
    for (std::uint8_t index = 0; index < 16; ++index) {
        sixteen[index] = rgbOf(sixteenColourRgb(index));
        if (squaredDistance(colour, sixteen[index]) < squaredDistance(colour, sixteen[nearest])) nearest = index;
    }
    const Rgb a = sixteen[nearest];
    Mix best{nearest, nearest, 0};
    long bestCost = squaredDistance(colour, a);
    for (std::uint8_t other = 0; other < 16; ++other) {
        if (other == nearest) continue;
        const Rgb b = sixteen[other];
        const Rgb along{b.red - a.red, b.green - a.green, b.blue - a.blue};
        const int length = squaredDistance(a, b);
        const int projected =
            (colour.red - a.red) * along.red + (colour.green - a.green) * along.green + (colour.blue - a.blue) * along.blue;
        const int share = std::clamp((2 * projected * THRESHOLDS + length) / (2 * length), 0, THRESHOLDS);
        const Rgb mixed{a.red + along.red * share / THRESHOLDS, a.green + along.green * share / THRESHOLDS,
                        a.blue + along.blue * share / THRESHOLDS};
        const long grain = long{length} * std::min(share, THRESHOLDS - share) / (THRESHOLDS * GRAIN_COST_DIVISOR);
        const long cost = squaredDistance(colour, mixed) + grain;
        if (cost < bestCost) {
            best = {nearest, other, share};
            bestCost = cost;
        }
    }
    return best;
}

std::uint8_t dithered16(Rgb colour, int threshold)
{
    const Mix mix = mixOfSixteen(colour);
    return threshold < mix.share ? mix.second : mix.first;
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

int ditherThreshold(int pointColumn, int pointRow) { return BAYER[pointRow & 3][pointColumn & 3]; }

std::uint8_t ditheredColour(ColourDepth depth, std::uint8_t red, std::uint8_t green, std::uint8_t blue, int threshold)
{
    if (depth == ColourDepth::Palette16) return dithered16({red, green, blue}, threshold);
    return dithered256(red, green, blue, threshold);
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

std::uint32_t sixteenColourRgb(std::uint8_t index)
{
    // SGR numbers red 1 and blue 4, the PC red 4 and blue 1.
    const int pc = (index & 8) | (index & 1) << 2 | (index & 2) | (index & 4) >> 2;
    const auto [r, g, b] = host::expandColour(pc::textColour(pc));
    return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
}

void samplePicture(const pc::Vga& vga, const PictureFit& fit, ColourDepth depth, CellPicture& cells)
{
    const int pointColumns = fit.columns;
    const int pointRows = 2 * fit.rows;
    cells.resize(static_cast<std::size_t>(fit.columns) * static_cast<std::size_t>(fit.rows));

    // Every palette entry's colour as the terminal takes it (on a palette,
    // at each of the pattern's thresholds), and its brightness.
    host::ExpandedPalette expanded;
    host::expandPalette(vga.dac, expanded);
    const bool dithered = depth != ColourDepth::TrueColour;
    std::vector<std::array<std::uint32_t, THRESHOLDS>> colours(pc::PALETTE_ENTRIES);
    std::array<int, pc::PALETTE_ENTRIES> brightness{};
    for (std::size_t index = 0; index < expanded.size(); ++index) {
        const auto [r, g, b] = expanded[index];
        if (!dithered) {
            colours[index].fill(std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b);
        } else if (depth == ColourDepth::Palette16) {
            const Mix mix = mixOfSixteen({r, g, b});
            for (int threshold = 0; threshold < THRESHOLDS; ++threshold)
                colours[index][static_cast<std::size_t>(threshold)] = threshold < mix.share ? mix.second : mix.first;
        } else {
            for (int threshold = 0; threshold < THRESHOLDS; ++threshold)
                colours[index][static_cast<std::size_t>(threshold)] = dithered256(r, g, b, threshold);
        }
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
            const auto threshold = static_cast<std::size_t>(ditherThreshold(column, pointRow));
            const std::uint32_t colour = colours[brightest[static_cast<std::size_t>(column)]][threshold];
            Cell& cell = cellRow[column];
            (pointRow % 2 == 0 ? cell.upper : cell.lower) = colour;
        }
    }
}

}  // namespace front::terminal
