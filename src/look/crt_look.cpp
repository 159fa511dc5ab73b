/*
 * Redraws the 320 x 200 frame as a monitor's beam and glow in two stages: planning, done once for
 * a picture height, and drawing, done for each frame. planCrt works out for every line of the
 * picture which rows light it, and turns the beam's curve into integer tables, so that drawCrt
 * only looks up and adds. blurForGlow has to run before drawCrt on the same frame, because drawCrt
 * reads the finished glow beside the sharp rows. The beam's curve itself is summed once and shared
 * by all plans.
 */
#include "look/crt_look.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "pc/vga.h"

namespace look {

namespace {

constexpr int LEVELS = 256;
constexpr int STEPS = 256;  // samples of the beam's light across one row
constexpr double NARROWEST_BAND = 0.18, BAND_WIDENING = 0.14;

// For every intensity, the beam's light summed from the row's top: entry k
// is the light of the first k / STEPS of the row.
using BeamTable = std::array<std::array<double, STEPS + 1>, LEVELS>;

// Each intensity gets its own gain by bisection, then a running sum of its clipped samples. The
// last entry therefore comes out as the intensity itself, about 0.502 for v = 128, which is what
// keeps a row's average unchanged however many lines it is spread over.
BeamTable makeBeamTable()
{
    BeamTable table{};
    for (int v = 0; v < LEVELS; ++v) {
        const double target = v / 255.0, sigma = NARROWEST_BAND + BAND_WIDENING * target;
        std::array<double, STEPS> shape{};
        for (int k = 0; k < STEPS; ++k) {
            // Samples sit in the middle of their steps, so the band is symmetric about the row's
            // centre: d runs from -0.498 to 0.498.
            const double d = (k + 0.5) / STEPS - 0.5;
            shape[static_cast<std::size_t>(k)] = std::exp(-d * d / (2 * sigma * sigma));
        }
        const auto average = [&](double gain) {
            double sum = 0;
            for (const double s : shape) sum += std::min(1.0, gain * s);
            return sum / STEPS;
        };
        // The gain that gives the row its intensity on average; the light
        // only grows with it.
        double low = 0, high = 1e6;
        // The middle is a geometric mean because the gain may lie anywhere over many powers of
        // ten. The floor of 1e-9 keeps the product above zero while low is still 0. high always
        // keeps a gain that reaches the target, so v = 255, where every sample has to be clipped
        // to 1, ends on a gain that fills the row. Intensity 0 skips the search and gets no light.
        for (int step = 0; step < 80 && v > 0; ++step) {
            const double middle = std::sqrt(std::max(low, 1e-9) * high);
            (average(middle) < target ? low : high) = middle;
        }
        const double gain = v == 0 ? 0 : high;
        for (int k = 0; k < STEPS; ++k)
            table[static_cast<std::size_t>(v)][static_cast<std::size_t>(k) + 1] =
                table[static_cast<std::size_t>(v)][static_cast<std::size_t>(k)] +
                std::min(1.0, gain * shape[static_cast<std::size_t>(k)]) / STEPS;
    }
    return table;
}

const BeamTable& beamTable()
{
    // Built at the first call and kept for the rest of the run, as the search above is far too
    // slow to repeat for every line planned.
    static const BeamTable table = makeBeamTable();
    return table;
}

// Reads the running sum between two samples by linear interpolation. Holding step at STEPS - 1
// lets position 1 work without reading past the end: at is 256, step 255, and the full last
// difference is added.
double lightUpTo(int v, double position)
{
    const auto& sums = beamTable()[static_cast<std::size_t>(v)];
    const double at = std::clamp(position, 0.0, 1.0) * STEPS;
    const int step = std::min(static_cast<int>(at), STEPS - 1);
    return sums[static_cast<std::size_t>(step)] +
           (sums[static_cast<std::size_t>(step) + 1] - sums[static_cast<std::size_t>(step)]) * (at - step);
}

// Rounds a level to 256ths. The largest level, 255, gives 65280, which still fits in 16 bits.
std::uint16_t share(double level) { return static_cast<std::uint16_t>(std::lround(level * 256)); }

// One channel of three pixels summed [1 2 1], in place in each channel's lanes.
std::uint32_t blurred(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    // Red and blue are summed together, 16 bits apart. A channel's sum is at most 4 * 255 + 2 =
    // 1022, so blue cannot carry into red, and the added 2 rounds the division by 4. The shift
    // moves red's two lowest bits down into the gap, where the mask below removes them.
    const std::uint32_t redBlue = ((a & 0x00FF00FFu) + 2 * (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + 0x00020002u) >> 2;
    const std::uint32_t green = ((a & 0x0000FF00u) + 2 * (b & 0x0000FF00u) + (c & 0x0000FF00u) + 0x00000200u) >> 2;
    return 0xFF000000u | (redBlue & 0x00FF00FFu) | (green & 0x0000FF00u);
}

}  // namespace

// The light of a stretch is the difference of two running sums, divided by its length to make an
// average. An empty stretch gives 0 rather than a division by zero.
double beamLight(int v, double from, double to)
{
    if (to <= from) return 0;
    return (lightUpTo(v, to) - lightUpTo(v, from)) / (to - from);
}

// Gives each line tables of its own, with the part of the row it covers already multiplied in, so
// drawing needs no geometry.
CrtPlan planCrt(int lines)
{
    CrtPlan plan;
    // It has to come first: offset 0 is the default of CrtLine::secondTable, so a line with one
    // row adds nothing for a second.
    plan.tables.assign(LEVELS, 0);  // the table of a row that a line does not cover
    const auto addTable = [&plan](auto light) {
        const int offset = static_cast<int>(plan.tables.size());
        // A full level has 52224 here and 13056 in glowShare, together 65280 or 255 in 256ths, so
        // an evenly lit white stays white.
        for (int v = 0; v < LEVELS; ++v) plan.tables.push_back(share(light(v) * 255 * (1 - CRT_GLOW)));
        return offset;
    };
    for (int v = 0; v < LEVELS; ++v) plan.glowShare.push_back(share(v * CRT_GLOW));

    const bool scanlines = lines >= CRT_LINES_PER_ROW * pc::SCREEN_HEIGHT;
    // The glow, blurred already, is stretched as the plain picture is.
    const std::vector<BlendTap> smooth = linearTaps(pc::SCREEN_HEIGHT, std::max(1, lines / pc::SCREEN_HEIGHT), lines);
    const std::vector<BlendTap>& glow = smooth;
    for (int y = 0; y < lines; ++y) {
        CrtLine line;
        line.glow = glow[static_cast<std::size_t>(y)];
        // Without room for gaps the light is shared between two rows by the smooth step's weight.
        // A weight of 0 leaves the second table all zeros, which drawCrt's short path counts on.
        if (!scanlines) {
            const BlendTap& tap = smooth[static_cast<std::size_t>(y)];
            line.first = tap.first;
            line.second = tap.second;
            line.firstTable = addTable([&](int v) { return v / 255.0 * (256 - tap.weight) / 256; });
            line.secondTable = addTable([&](int v) { return v / 255.0 * tap.weight / 256; });
            plan.lines.push_back(line);
            continue;
        }
        // The line covers rows top to bottom (in rows): part of one row, or the end of one and the start of the next.
        const double top = static_cast<double>(y) * pc::SCREEN_HEIGHT / lines,
                     bottom = static_cast<double>(y + 1) * pc::SCREEN_HEIGHT / lines;
        const int row = std::min(static_cast<int>(top), pc::SCREEN_HEIGHT - 1);
        const double split = std::min(bottom, static_cast<double>(row + 1)), height = bottom - top;
        line.first = line.second = row;
        line.firstTable = addTable([&](int v) { return beamLight(v, top - row, split - row) * (split - top) / height; });
        if (bottom > split && row + 1 < pc::SCREEN_HEIGHT) {
            line.second = row + 1;
            line.secondTable = addTable([&](int v) { return beamLight(v, 0, bottom - split) * (bottom - split) / height; });
        }
        plan.lines.push_back(line);
    }
    return plan;
}

void blurForGlow(const std::uint32_t* rows, int width, std::vector<std::uint32_t>& glow, std::vector<std::uint32_t>& across)
{
    blurForGlow(rows, width, glow, across, {0, pc::SCREEN_HEIGHT}, {0, width});
}

void blurForGlow(const std::uint32_t* rows, int width, std::vector<std::uint32_t>& glow, std::vector<std::uint32_t>& across, Span glowRows,
                 Span columns)
{
    const std::size_t w = static_cast<std::size_t>(width), left = static_cast<std::size_t>(columns.begin),
                      right = static_cast<std::size_t>(columns.end);
    // The buffer keeps the full frame's size even for a small part, so positions are the same in
    // every call.
    across.resize(w * pc::SCREEN_HEIGHT);
    // The rows blurred down into the glow's rows: one more above and below.
    const std::size_t top = static_cast<std::size_t>(std::max(glowRows.begin - 1, 0)),
                      bottom = static_cast<std::size_t>(std::min(glowRows.end + 1, pc::SCREEN_HEIGHT));
    // The second pass reads a row above and a row below each glow row, so these must be blurred
    // across first. No extra columns are needed, as the second pass stays in its column. At the
    // frame's edges the edge pixel stands in for the neighbour it lacks.
    for (std::size_t y = top; y < bottom; ++y) {
        const std::uint32_t* row = rows + y * w;
        for (std::size_t x = left; x < right; ++x)
            across[y * w + x] = blurred(row[x == 0 ? 0 : x - 1], row[x], row[std::min(x + 1, w - 1)]);
    }
    glow.resize(w * pc::SCREEN_HEIGHT);
    for (std::size_t y = static_cast<std::size_t>(glowRows.begin); y < static_cast<std::size_t>(glowRows.end); ++y) {
        const std::uint32_t* above = across.data() + (y == 0 ? 0 : y - 1) * w;
        const std::uint32_t* row = across.data() + y * w;
        const std::uint32_t* below = across.data() + std::min<std::size_t>(y + 1, pc::SCREEN_HEIGHT - 1) * w;
        for (std::size_t x = left; x < right; ++x) glow[y * w + x] = blurred(above[x], row[x], below[x]);
    }
}

void drawCrt(const CrtPlan& plan, const std::uint32_t* rows, const std::uint32_t* glow, int width, std::uint32_t* texture, int pitchBytes)
{
    drawCrt(plan, rows, glow, width, texture, pitchBytes, {0, static_cast<int>(plan.lines.size())}, {0, width});
}

void drawCrt(const CrtPlan& plan, const std::uint32_t* rows, const std::uint32_t* glow, int width, std::uint32_t* texture, int pitchBytes,
             Span lines, Span columns)
{
    const std::size_t w = static_cast<std::size_t>(width), left = static_cast<std::size_t>(columns.begin),
                      right = static_cast<std::size_t>(columns.end);
    // The pitch is in bytes and may be more than the width, so lines are stepped through a byte
    // pointer.
    auto* out = reinterpret_cast<unsigned char*>(texture) + static_cast<std::ptrdiff_t>(lines.begin) * pitchBytes;
    const std::uint16_t* glowShare = plan.glowShare.data();
    for (int y = lines.begin; y < lines.end; ++y) {
        const CrtLine& line = plan.lines[static_cast<std::size_t>(y)];
        auto* pixels = reinterpret_cast<std::uint32_t*>(out);
        const std::uint32_t* first = rows + static_cast<std::size_t>(line.first) * w;
        const std::uint32_t* second = rows + static_cast<std::size_t>(line.second) * w;
        const std::uint32_t* glowFirst = glow + static_cast<std::size_t>(line.glow.first) * w;
        const std::uint32_t* glowSecond = glow + static_cast<std::size_t>(line.glow.second) * w;
        const std::uint16_t* firstLight = plan.tables.data() + line.firstTable;
        const std::uint16_t* secondLight = plan.tables.data() + line.secondTable;
        // Adds the three shares of each channel in 256ths, with 128 to round. The cap at 255 keeps
        // a channel from spilling into the next one.
        const auto light = [&](std::uint32_t a, std::uint32_t b, std::uint32_t g) {
            std::uint32_t pixel = 0xFF000000u;
            for (const int shift : {0, 8, 16}) {
                const unsigned sum =
                    firstLight[(a >> shift) & 0xFF] + secondLight[(b >> shift) & 0xFF] + glowShare[(g >> shift) & 0xFF] + 128u;
                pixel |= std::min(sum >> 8, 255u) << shift;
            }
            return pixel;
        };
        // The second row can be left out here without changing a pixel: when both rows are the
        // same, planCrt has left the second table all zeros. A glow weight of 0 likewise means
        // glowFirst alone.
        if (line.first == line.second && line.glow.weight == 0) {
            // Most lines: inside one row, their glow from one row too.
            for (std::size_t x = left; x < right; ++x) {
                const std::uint32_t a = first[x], g = glowFirst[x];
                std::uint32_t pixel = 0xFF000000u;
                for (const int shift : {0, 8, 16}) {
                    const unsigned sum = firstLight[(a >> shift) & 0xFF] + glowShare[(g >> shift) & 0xFF] + 128u;
                    pixel |= std::min(sum >> 8, 255u) << shift;
                }
                pixels[x] = pixel;
            }
        } else {
            for (std::size_t x = left; x < right; ++x)
                pixels[x] = light(first[x], second[x], blendPixel(glowFirst[x], glowSecond[x], line.glow.weight));
        }
        out += pitchBytes;
    }
}

}  // namespace look
