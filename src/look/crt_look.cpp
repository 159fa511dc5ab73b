#include "look/crt_look.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "look/crt_line.h"
#include "look/vector_code.h"
#include "pc/vga.h"
#include "wide_vectors.h"

namespace look {

namespace {

constexpr int LEVELS = 256;
constexpr int STEPS = 256;  // samples of the beam's light across one scanline
constexpr double NARROWEST_LINE = 0.22, LINE_WIDENING = 0.12;

// For every intensity, the beam's light summed from the scanline's top:
// entry k is the light of the first k / STEPS of the scanline.
using BeamTable = std::array<std::array<double, STEPS + 1>, LEVELS>;

BeamTable makeBeamTable()
{
    BeamTable table{};
    for (int v = 0; v < LEVELS; ++v) {
        const double target = v / 255.0, sigma = NARROWEST_LINE + LINE_WIDENING * target;
        std::array<double, STEPS> shape{};
        for (int k = 0; k < STEPS; ++k) {
            const double d = (k + 0.5) / STEPS - 0.5;
            shape[static_cast<std::size_t>(k)] = std::exp(-d * d / (2 * sigma * sigma));
        }
        const auto average = [&](double gain) {
            double sum = 0;
            for (const double s : shape) sum += std::min(1.0, gain * s);
            return sum / STEPS;
        };
        // The gain that gives the scanline its intensity on average; the light
        // only grows with it.
        double low = 0, high = 1e6;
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

// The code that draws the lines: the processor's vector code where the build has some.
CrtLinesCode crtLinesCode(LoopCode code)
{
    if (code == LoopCode::plain) return drawCrtLinesPlain;
    if (const CrtLinesCode vectors = vectorCode().crtLines) return vectors;
    return drawCrtLinesPlain;
}

}  // namespace

// The light of a stretch is the difference of two running sums, divided by its length to make an
// average. An empty stretch gives 0 rather than a division by zero.
double beamLight(int v, double from, double to)
{
    if (to <= from) return 0;
    return (lightUpTo(v, to) - lightUpTo(v, from)) / (to - from);
}

CrtPlan planCrt(int lines)
{
    CrtPlan plan;
    plan.tables.assign(LEVELS, 0);  // the table of a row that a line does not cover
    const auto addTable = [&plan](auto light) {
        const int offset = static_cast<int>(plan.tables.size());
        for (int v = 0; v < LEVELS; ++v) plan.tables.push_back(share(light(v) * 255 * (1 - CRT_GLOW)));
        return offset;
    };
    for (int v = 0; v < LEVELS; ++v) plan.glowShare.push_back(share(v * CRT_GLOW));

    // The glow, blurred already, is stretched as the plain picture is.
    const std::vector<BlendTap> smooth = linearTaps(pc::SCREEN_HEIGHT, std::max(1, lines / pc::SCREEN_HEIGHT), lines);
    for (int y = 0; y < lines; ++y) {
        CrtLine line;
        line.glow = smooth[static_cast<std::size_t>(y)];
        if (lines >= CRT_LEAST_LINES) {
            // The line covers the scanlines from top to bottom (in
            // scanlines): part of one, or the end of one and the start of
            // the next, of the same screen row or of the next row. The
            // scanlines sit a quarter of one higher than the lines, so that
            // at two lines a scanline one line falls on the beam and the
            // next on the gap (and not both on half of each).
            const double top = static_cast<double>(y) * CRT_SCANLINES / lines + 0.25,
                         bottom = top + static_cast<double>(CRT_SCANLINES) / lines;
            const int scanline = std::min(static_cast<int>(top), CRT_SCANLINES - 1);
            const double split = std::min(bottom, static_cast<double>(scanline + 1)), height = bottom - top;
            const auto part = [&](int v, int of, double from, double to) {
                return beamLight(v, from - of, to - of) * (to - from) / height;
            };
            const bool next = bottom > split && scanline + 1 < CRT_SCANLINES;
            line.first = line.second = scanline / 2;
            if (!next) {
                line.firstTable = addTable([&](int v) { return part(v, scanline, top, split); });
            } else if ((scanline + 1) / 2 == line.first) {
                line.firstTable = addTable([&](int v) { return part(v, scanline, top, split) + part(v, scanline + 1, split, bottom); });
            } else {
                line.second = (scanline + 1) / 2;
                line.firstTable = addTable([&](int v) { return part(v, scanline, top, split); });
                line.secondTable = addTable([&](int v) { return part(v, scanline + 1, split, bottom); });
            }
        } else if (lines >= pc::SCREEN_HEIGHT) {
            // The rows' average light over a stretch of whole lines about
            // half a row tall (at most one row), centred on the line: as
            // many stretches cover every point of the rows, so every row
            // gives the picture the same light. Beyond the picture's edges
            // the edge rows go on.
            const int span = std::min((lines + CRT_SCANLINES - 1) / CRT_SCANLINES, lines / pc::SCREEN_HEIGHT);
            const double pitch = static_cast<double>(pc::SCREEN_HEIGHT) / lines, reach = span * pitch, centre = (y + 0.5) * pitch;
            const double from = centre - reach / 2, to = centre + reach / 2;
            const auto rowAt = [](double at) { return std::clamp(static_cast<int>(std::floor(at)), 0, pc::SCREEN_HEIGHT - 1); };
            line.first = rowAt(from);
            line.second = rowAt(std::nextafter(to, from));
            const double firstShare = line.second == line.first ? 1.0 : (line.first + 1 - from) / reach;
            line.firstTable = addTable([&](int v) { return v / 255.0 * firstShare; });
            if (line.second != line.first) line.secondTable = addTable([&](int v) { return v / 255.0 * (1 - firstShare); });
        } else {
            // Fewer lines than rows: the plain picture's smooth step.
            const BlendTap& tap = smooth[static_cast<std::size_t>(y)];
            line.first = tap.first;
            line.second = tap.second;
            line.firstTable = addTable([&](int v) { return v / 255.0 * (256 - tap.weight) / 256; });
            line.secondTable = addTable([&](int v) { return v / 255.0 * tap.weight / 256; });
        }
        plan.lines.push_back(line);
    }
    // The vector code reads a table's entries four bytes at a time: the last
    // table's last entry too.
    plan.tables.push_back(0);
    return plan;
}

std::vector<BlendTap> crtColumns(int width)
{
    std::vector<BlendTap> taps(static_cast<std::size_t>(std::max(width, 0)));
    for (int x = 0; x < width; ++x) {
        // The column's centre on the screen's columns, and how far into its column it is.
        const double at = (x + 0.5) * pc::SCREEN_WIDTH / width;
        const int column = std::min(static_cast<int>(at), pc::SCREEN_WIDTH - 1);
        const double into = at - column;
        // A pixel's edge softened: the average over CRT_SOFT_EDGE on either side of the centre.
        BlendTap tap{column, column, 0};
        if (into < CRT_SOFT_EDGE && column > 0) {
            tap = {column - 1, column, static_cast<int>(std::lround((0.5 + into / (2 * CRT_SOFT_EDGE)) * 256))};
        } else if (into > 1 - CRT_SOFT_EDGE && column + 1 < pc::SCREEN_WIDTH) {
            tap = {column, column + 1, static_cast<int>(std::lround((into - (1 - CRT_SOFT_EDGE)) / (2 * CRT_SOFT_EDGE) * 256))};
        }
        if (tap.weight == 0) tap = {tap.first, tap.first, 0};
        if (tap.weight == 256) tap = {tap.second, tap.second, 0};
        taps[static_cast<std::size_t>(x)] = tap;
    }
    return taps;
}

void blurForGlow(const std::uint32_t* rows, int width, std::vector<std::uint32_t>& glow, std::vector<std::uint32_t>& across)
{
    blurForGlow(rows, width, glow, across, {0, pc::SCREEN_HEIGHT}, {0, width});
}

VERLUHE_WIDE_VECTORS void blurForGlow(const std::uint32_t* rows, int width, std::vector<std::uint32_t>& glow,
                                      std::vector<std::uint32_t>& across, Span glowRows, Span columns)
{
    const std::size_t w = static_cast<std::size_t>(width), left = static_cast<std::size_t>(columns.begin),
                      right = static_cast<std::size_t>(columns.end);
    across.resize(w * pc::SCREEN_HEIGHT);
    // The rows blurred down into the glow's rows: one more above and below.
    const std::size_t top = static_cast<std::size_t>(std::max(glowRows.begin - 1, 0)),
                      bottom = static_cast<std::size_t>(std::min(glowRows.end + 1, pc::SCREEN_HEIGHT));
    // Inside the row each pixel has both neighbours (a loop the compiler
    // turns into vector code); at its ends the end pixel stands in for the missing one.
    const std::size_t inner = std::max<std::size_t>(left, 1), innerEnd = std::max(inner, std::min(right, w - 1));
    for (std::size_t y = top; y < bottom; ++y) {
        const std::uint32_t* row = rows + y * w;
        std::uint32_t* line = across.data() + y * w;
        if (left == 0 && right > 0) line[0] = blurred(row[0], row[0], row[std::min<std::size_t>(1, w - 1)]);
        for (std::size_t x = inner; x < innerEnd; ++x) line[x] = blurred(row[x - 1], row[x], row[x + 1]);
        if (right == w && w > 1 && left < right) line[w - 1] = blurred(row[w - 2], row[w - 1], row[w - 1]);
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

VERLUHE_WIDE_VECTORS void drawCrtLinePlain(const CrtLineSources& line, std::uint32_t* pixels, std::size_t left, std::size_t right)
{
    const std::uint16_t* firstLight = line.firstLight;
    const std::uint16_t* secondLight = line.secondLight;
    const std::uint16_t* glowShare = line.glowShare;
    const auto light = [&](std::uint32_t a, std::uint32_t b, std::uint32_t g) {
        std::uint32_t pixel = 0xFF000000u;
        for (const int shift : {0, 8, 16}) {
            const unsigned sum = firstLight[(a >> shift) & 0xFF] + secondLight[(b >> shift) & 0xFF] + glowShare[(g >> shift) & 0xFF] + 128u;
            pixel |= std::min(sum >> 8, 255u) << shift;
        }
        return pixel;
    };
    // Most lines are inside one row: the light of that row alone.
    const auto oneRow = [&](std::uint32_t a, std::uint32_t g) {
        std::uint32_t pixel = 0xFF000000u;
        for (const int shift : {0, 8, 16}) {
            const unsigned sum = firstLight[(a >> shift) & 0xFF] + glowShare[(g >> shift) & 0xFF] + 128u;
            pixel |= std::min(sum >> 8, 255u) << shift;
        }
        return pixel;
    };
    if (!line.twoRows && line.glowWeight == 0) {
        for (std::size_t x = left; x < right; ++x) pixels[x] = oneRow(line.first[x], line.glowFirst[x]);
    } else if (!line.twoRows) {
        for (std::size_t x = left; x < right; ++x)
            pixels[x] = oneRow(line.first[x], blendPixel(line.glowFirst[x], line.glowSecond[x], line.glowWeight));
    } else {
        for (std::size_t x = left; x < right; ++x)
            pixels[x] = light(line.first[x], line.second[x], blendPixel(line.glowFirst[x], line.glowSecond[x], line.glowWeight));
    }
}

CrtLineSources crtLineSources(const CrtPlan& plan, const std::uint32_t* rows, const std::uint32_t* glow, std::size_t width, int y)
{
    const CrtLine& line = plan.lines[static_cast<std::size_t>(y)];
    return {rows + static_cast<std::size_t>(line.first) * width,
            rows + static_cast<std::size_t>(line.second) * width,
            glow + static_cast<std::size_t>(line.glow.first) * width,
            glow + static_cast<std::size_t>(line.glow.second) * width,
            plan.tables.data() + line.firstTable,
            plan.tables.data() + line.secondTable,
            plan.glowShare.data(),
            line.glow.weight,
            line.first != line.second};
}

void drawCrtLinesPlain(const CrtLinesJob& job)
{
    unsigned char* out = job.out;
    for (int y = job.lines.begin; y < job.lines.end; ++y) {
        drawCrtLinePlain(crtLineSources(*job.plan, job.rows, job.glow, job.width, y), reinterpret_cast<std::uint32_t*>(out),
                         static_cast<std::size_t>(job.columns.begin), static_cast<std::size_t>(job.columns.end));
        out += job.pitchBytes;
    }
}

void drawCrt(const CrtPlan& plan, const std::uint32_t* rows, const std::uint32_t* glow, int width, std::uint32_t* texture, int pitchBytes,
             Span lines, Span columns, int textureFirst, LoopCode code)
{
    if (lines.empty() || columns.empty()) return;
    const CrtLinesJob job{&plan,
                          rows,
                          glow,
                          static_cast<std::size_t>(width),
                          reinterpret_cast<unsigned char*>(texture) + static_cast<std::ptrdiff_t>(lines.begin - textureFirst) * pitchBytes,
                          pitchBytes,
                          lines,
                          columns};
    crtLinesCode(code)(job);
}

}  // namespace look
