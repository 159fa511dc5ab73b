#include "look/row_blend.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "look/wide_vectors.h"
#if VERLUHE_AVX2_CODE
#include <immintrin.h>
#endif
#if VERLUHE_NEON_BLENDS
#include "look/neon_blends/neon_blends.h"
#include "os/processor.h"
#endif
#include "pc/vga.h"

namespace look {

namespace {

#if VERLUHE_NEON_BLENDS
// Whether the NEON code is taken: the system asked once.
bool neon()
{
    static const bool has = os::processorHasNeon();
    return has;
}
#endif

}  // namespace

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
        const long next = std::min(index + 1, stretched - 1);
        BlendTap tap{static_cast<int>(index / multiple), static_cast<int>(next / multiple), static_cast<int>(weight)};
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
constexpr int RUN = 256;

// A run of opaque pixels blended from two, each with its own share (in
// 256ths, given for each byte): blendPixel's result byte by byte.
void blendRun(const std::uint32_t* __restrict first, const std::uint32_t* __restrict second, const std::uint16_t* __restrict shares,
              std::uint32_t* __restrict line, std::size_t width)
{
#if VERLUHE_NEON_BLENDS
    if (neon()) {
        blendRunNeon(first, second, shares, line, width);
        return;
    }
#endif
    const auto* a = reinterpret_cast<const std::uint8_t*>(first);
    const auto* b = reinterpret_cast<const std::uint8_t*>(second);
    auto* out = reinterpret_cast<std::uint8_t*>(line);
    for (std::size_t i = 0; i < width * 4; ++i)
        out[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(a[i] * (256 - shares[i]) + b[i] * shares[i] + 128) >> 8);
}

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

#if VERLUHE_AVX2_CODE

// Eight columns at a time take their pixels from eight neighbouring pixels
// of the row: one load, and each column's two picked out of it by a
// permutation, where a gather would fetch every pixel on its own.
constexpr int BLOCK = 8;

struct PermutedBlock {
    int column = 0;  // the block's first column
    int base = 0;    // the first of the row's eight pixels the block picks from
    __m256i firsts, seconds;
    __m256i lowShares, highShares;  // the shares of the bytes of pixels 0, 1, 4, 5 and of 2, 3, 6, 7, in 16 bits
};

// The block of the eight columns from `column` on; false when its columns
// reach beyond eight pixels (a picture narrower than the screen).
__attribute__((target("avx2"))) bool permutedBlock(const BlendTap* taps, int column, PermutedBlock& out)
{
    const BlendTap* tap = taps + column;
    int base = tap[0].first, last = tap[0].second;
    for (int i = 1; i < BLOCK; ++i) {
        base = std::min(base, tap[i].first);
        last = std::max(last, tap[i].second);
    }
    base = std::min(base, pc::SCREEN_WIDTH - BLOCK);  // the eight read stay inside the row
    if (last - base >= BLOCK) return false;
    alignas(32) std::int32_t firsts[BLOCK], seconds[BLOCK];
    alignas(32) std::int16_t low[16], high[16];
    for (int i = 0; i < BLOCK; ++i) {
        firsts[i] = tap[i].first - base;
        seconds[i] = tap[i].second - base;
    }
    // unpacklo/unpackhi of a lane's bytes: pixels 0, 1 (4, 5) and 2, 3 (6, 7).
    for (int i = 0; i < 16; ++i) {
        const int lane = i / 8, pixel = (i % 8) / 4;
        low[i] = static_cast<std::int16_t>(tap[lane * 4 + pixel].weight);
        high[i] = static_cast<std::int16_t>(tap[lane * 4 + 2 + pixel].weight);
    }
    out = {column,
           base,
           _mm256_load_si256(reinterpret_cast<const __m256i*>(firsts)),
           _mm256_load_si256(reinterpret_cast<const __m256i*>(seconds)),
           _mm256_load_si256(reinterpret_cast<const __m256i*>(low)),
           _mm256_load_si256(reinterpret_cast<const __m256i*>(high))};
    return true;
}

// blendRun's bytes, sixteen at a time in 16 bits: a * (256 - share) + b * share + 128, over 256.
__attribute__((target("avx2"))) __m256i blendBytes(__m256i a, __m256i b, __m256i shares)
{
    const __m256i whole = _mm256_set1_epi16(256), half = _mm256_set1_epi16(128);
    const __m256i sum =
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_sub_epi16(whole, shares)), _mm256_mullo_epi16(b, shares)), half);
    return _mm256_srli_epi16(sum, 8);
}

// Columns a run at a time (RUN, as blendColumnsGathered takes them), in
// blocks of eight; the last block of a run ends with the run, over columns
// of the block before it (made twice, the same). A run whose columns reach
// further than eight pixels, or that is narrower than a block, is gathered.
__attribute__((target("avx2"))) void blendColumnsPermuted(const BlendPlan& plan, const std::uint32_t* rows, int count, std::uint32_t* wide,
                                                          int pitchBytes, Span columns, int wideFirst)
{
    const __m256i zero = _mm256_setzero_si256();
    PermutedBlock blocks[RUN / BLOCK + 1];
    for (int from = columns.begin; from < columns.end; from += RUN) {
        const int end = std::min(from + RUN, columns.end);
        int blockCount = 0;
        bool permuted = end - columns.begin >= BLOCK;
        for (int column = from; permuted && column < end; column += BLOCK)
            permuted = permutedBlock(plan.columns.data(), std::max(columns.begin, std::min(column, end - BLOCK)), blocks[blockCount++]);
        if (!permuted) {
            blendColumnsGathered(plan, rows, count, wide, pitchBytes, {from, end}, wideFirst);
            continue;
        }
        auto* out = reinterpret_cast<unsigned char*>(wide);
        for (int y = 0; y < count; ++y) {
            const std::uint32_t* row = rows + static_cast<std::size_t>(y) * pc::SCREEN_WIDTH;
            auto* line = reinterpret_cast<std::uint32_t*>(out) - wideFirst;
            for (int index = 0; index < blockCount; ++index) {
                const PermutedBlock& block = blocks[index];
                const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + block.base));
                const __m256i a = _mm256_permutevar8x32_epi32(pixels, block.firsts), b = _mm256_permutevar8x32_epi32(pixels, block.seconds);
                const __m256i low = blendBytes(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), block.lowShares);
                const __m256i high = blendBytes(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), block.highShares);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + block.column), _mm256_packus_epi16(low, high));
            }
            out += pitchBytes;
        }
    }
}

#endif

}  // namespace

void blendColumns(const BlendPlan& plan, const std::uint32_t* rows, int count, std::uint32_t* wide, int pitchBytes, Span columns,
                  int wideFirst)
{
#if VERLUHE_AVX2_CODE
    if (__builtin_cpu_supports("avx2")) {
        blendColumnsPermuted(plan, rows, count, wide, pitchBytes, columns, wideFirst);
        return;
    }
#endif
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
#if VERLUHE_NEON_BLENDS
    if (neon()) {
        blendLineNeon(first, second, line, width, weight);
        return;
    }
#endif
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
