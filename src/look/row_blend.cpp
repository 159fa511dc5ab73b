#include "look/row_blend.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "look/vector_code.h"
#include "pc/vga.h"
#include "wide_vectors.h"

namespace look {

std::vector<BlendTap> linearTaps(int screen, int multiple, int lines)
{
    // Line y's centre, y + 1/2, falls at (y + 1/2) * stretched / lines - 1/2
    // on the stretched lines: twice that, to stay in whole numbers.
    const long stretched = static_cast<long>(screen) * multiple, twiceLines = 2L * lines;
    std::vector<BlendTap> taps(static_cast<std::size_t>(std::max(lines, 0)));
    for (int y = 0; y < lines; ++y) {
        const long position = (2L * y + 1) * stretched - lines;
        long index = 0, weight = 0;  // left of the first line's centre: the first line alone
        if (position > 0) {
            index = position / twiceLines;
            weight = ((position % twiceLines) * 256 + lines) / twiceLines;  // rounded to 256ths
        }
        // Stops at the last stretched line, so the picture's lower or right edge repeats it
        // instead of reading beyond.
        const long next = std::min(index + 1, stretched - 1);
        BlendTap tap{static_cast<int>(index / multiple), static_cast<int>(next / multiple), static_cast<int>(weight)};
        // Rounding can give a full 256, which means the second line alone. This and the next line
        // leave one form for every unblended tap, the same line twice with weight 0, so users need
        // only test the weight.
        if (tap.weight == 256) tap.first = tap.second;
        if (tap.weight == 0 || tap.weight == 256 || tap.first == tap.second) tap = {tap.first, tap.first, 0};
        taps[static_cast<std::size_t>(y)] = tap;
    }
    return taps;
}

BlendPlan planBlend(const PictureLayout& layout)
{
    BlendPlan plan;
    const Rect& picture = layout.picture;
    const bool wholeColumns = picture.width == layout.prescaleX * pc::SCREEN_WIDTH;
    // With a whole multiple across, the texture stays 320 wide and its columns are left empty,
    // which tells pictureMaker that no widening is needed. The height is always the picture's own.
    plan.texture = {wholeColumns ? pc::SCREEN_WIDTH : picture.width, picture.height};
    if (!wholeColumns) plan.columns = linearTaps(pc::SCREEN_WIDTH, layout.prescaleX, picture.width);
    plan.rows = linearTaps(pc::SCREEN_HEIGHT, layout.prescaleY, picture.height);
    return plan;
}

void blendColumns(const BlendPlan& plan, const std::uint32_t* rows, int count, std::uint32_t* wide, int pitchBytes)
{
    blendColumns(plan, rows, count, wide, pitchBytes, {0, static_cast<int>(plan.columns.size())});
}

namespace {

// Columns are blended this many at a time: their pixels gathered into a
// run of each tap's two pixels, then blended byte by byte with each
// column's share, a loop the compiler turns into vector code.
constexpr int RUN = COLUMN_RUN;

// A run of opaque pixels blended from two, each with its own share (in
// 256ths, given for each byte): blendPixel's result byte by byte.
void blendRun(const std::uint32_t* __restrict first, const std::uint32_t* __restrict second, const std::uint16_t* __restrict shares,
              std::uint32_t* __restrict line, std::size_t width)
{
    if (const BlendRunCode code = vectorCode().blendRun) {
        code(first, second, shares, line, width);
        return;
    }
    const auto* a = reinterpret_cast<const std::uint8_t*>(first);
    const auto* b = reinterpret_cast<const std::uint8_t*>(second);
    auto* out = reinterpret_cast<std::uint8_t*>(line);
    for (std::size_t i = 0; i < width * 4; ++i)
        out[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(a[i] * (256 - shares[i]) + b[i] * shares[i] + 128) >> 8);
}

}  // namespace

// Each column's two pixels gathered, a run at a time, then blended.
VERLUHE_WIDE_VECTORS void blendColumnsGathered(const BlendPlan& plan, const std::uint32_t* rows, int count, std::uint32_t* wide,
                                               int pitchBytes, Span columns, int wideFirst)
{
    const BlendTap* taps = plan.columns.data();
    alignas(64) std::uint32_t firsts[RUN], seconds[RUN];
    alignas(64) std::uint16_t shares[RUN * 4], firstColumn[RUN], secondColumn[RUN];
    for (int from = columns.begin; from < columns.end; from += RUN) {
        const int width = std::min(RUN, columns.end - from);
        for (int x = 0; x < width; ++x) {
            const BlendTap& tap = taps[from + x];
            firstColumn[x] = static_cast<std::uint16_t>(tap.first);
            secondColumn[x] = static_cast<std::uint16_t>(tap.second);
            for (int channel = 0; channel < 4; ++channel) shares[4 * x + channel] = static_cast<std::uint16_t>(tap.weight);
        }
        auto* out = reinterpret_cast<unsigned char*>(wide);
        for (int y = 0; y < count; ++y) {
            const std::uint32_t* row = rows + static_cast<std::size_t>(y) * pc::SCREEN_WIDTH;
            for (int x = 0; x < width; ++x) {
                firsts[x] = row[firstColumn[x]];
                seconds[x] = row[secondColumn[x]];
            }
            blendRun(firsts, seconds, shares, reinterpret_cast<std::uint32_t*>(out) + (from - wideFirst), static_cast<std::size_t>(width));
            out += pitchBytes;
        }
    }
}

void blendColumns(const BlendPlan& plan, const std::uint32_t* rows, int count, std::uint32_t* wide, int pitchBytes, Span columns,
                  int wideFirst)
{
    if (const BlendColumnsCode code = vectorCode().blendColumns) {
        code(plan, rows, count, wide, pitchBytes, columns, wideFirst);
        return;
    }
    blendColumnsGathered(plan, rows, count, wide, pitchBytes, columns, wideFirst);
}

namespace {

// How many lines ahead of the one written the picture's lines are fetched.
constexpr int ROWS_AHEAD = 2;

// A line of opaque pixels blended from two, blendPixel's result byte by
// byte: each channel (opaque alpha too) in 16 bits, a loop the compiler
// turns into vector code, where the three channels packed in one word are
// not.
void blendLine(const std::uint32_t* __restrict first, const std::uint32_t* __restrict second, std::uint32_t* __restrict line,
               std::size_t width, int weight)
{
    if (const BlendLineCode code = vectorCode().blendLine) {
        code(first, second, line, width, weight);
        return;
    }
    const auto* a = reinterpret_cast<const std::uint8_t*>(first);
    const auto* b = reinterpret_cast<const std::uint8_t*>(second);
    auto* out = reinterpret_cast<std::uint8_t*>(line);
    const std::uint16_t w = static_cast<std::uint16_t>(weight), v = static_cast<std::uint16_t>(256 - weight);
    for (std::size_t i = 0; i < width * 4; ++i)
        out[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(a[i] * v + b[i] * w + 128) >> 8);
}

}  // namespace

void blendRows(const BlendPlan& plan, const std::uint32_t* source, std::uint32_t* texture, int pitchBytes)
{
    blendRows(plan, source, texture, pitchBytes, {0, static_cast<int>(plan.rows.size())}, {0, plan.texture.width});
}

void blendRows(const BlendPlan& plan, const std::uint32_t* source, std::uint32_t* texture, int pitchBytes, Span lines, Span columns)
{
    blendRowsOf(plan, {source, plan.texture.width, 0, 0}, texture, pitchBytes, lines, columns);
}

VERLUHE_WIDE_VECTORS void blendRowsOf(const BlendPlan& plan, const BlendSource& source, std::uint32_t* texture, int pitchBytes, Span lines,
                                      Span columns)
{
    const std::size_t left = static_cast<std::size_t>(columns.begin), count = static_cast<std::size_t>(columns.end - columns.begin);
    const auto sourceRow = [&](int row) {
        return source.pixels + static_cast<std::size_t>(row - source.firstRow) * static_cast<std::size_t>(source.pitchPixels) +
               (left - static_cast<std::size_t>(source.firstColumn));
    };
    auto* out = reinterpret_cast<unsigned char*>(texture) + static_cast<std::ptrdiff_t>(lines.begin) * pitchBytes;
    for (int y = lines.begin; y < lines.end; ++y) {
        const BlendTap& tap = plan.rows[static_cast<std::size_t>(y)];
        auto* line = reinterpret_cast<std::uint32_t*>(out) + left;
        // The lines a few ahead asked for now: they are written next, and
        // mostly not in the cache, a picture being larger than it.
        const auto* ahead = reinterpret_cast<const char*>(line) + ROWS_AHEAD * static_cast<std::ptrdiff_t>(pitchBytes);
        for (std::size_t byte = 0; byte < count * 4 + 63; byte += 64) __builtin_prefetch(ahead + byte, 1);
        const std::uint32_t* first = sourceRow(tap.first);
        if (tap.weight == 0) {
            std::memcpy(line, first, count * sizeof(std::uint32_t));
        } else {
            blendLine(first, sourceRow(tap.second), line, count, tap.weight);
        }
        out += pitchBytes;
    }
}

}  // namespace look
