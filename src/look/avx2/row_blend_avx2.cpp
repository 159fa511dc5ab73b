// blendColumns in AVX2: eight columns at a time take their pixels from
// eight neighbouring pixels of the row by permutations. Compiled where the
// build is for x86-64 Linux (look/avx2/), and taken where the processor has
// AVX2 (look/vectors/x86.cpp).
#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "look/vector_code.h"
#include "pc/vga.h"

namespace look {

namespace {

constexpr int RUN = COLUMN_RUN;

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

}  // namespace

// Columns a run at a time (RUN, as blendColumnsGathered takes them), in
// blocks of eight; the last block of a run ends with the run, over columns
// of the block before it (made twice, the same). A run whose columns reach
// further than eight pixels, or that is narrower than a block, is gathered.
__attribute__((target("avx2"))) void blendColumnsAvx2(const BlendPlan& plan, const std::uint32_t* rows, int count, std::uint32_t* wide,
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

}  // namespace look
