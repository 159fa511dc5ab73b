// drawCrt's lines in AVX2, eight pixels at a time: each channel's light
// fetched from its table by a gather, the glow blended and its share worked
// out in vectors. Compiled where the build is for x86-64 Linux
// (look/avx2/), and taken where the processor has AVX2 (look/vectors/x86.cpp).
#include <immintrin.h>

#include <algorithm>

#include "look/crt_line.h"

namespace look {

namespace {

constexpr std::size_t LANES = 8;

// Bytes in 16 bits blended: x * mine + y * theirs + 128, over 256.
__attribute__((target("avx2"))) __m256i blendWords(__m256i x, __m256i y, __m256i mine, __m256i theirs)
{
    const __m256i half = _mm256_set1_epi16(128);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(x, mine), _mm256_mullo_epi16(y, theirs)), half), 8);
}

// Two glow pixels blended, blendPixel's channels: a * (256 - w) + b * w + 128, over 256.
__attribute__((target("avx2"))) __m256i blendGlow(__m256i a, __m256i b, __m256i mine, __m256i theirs)
{
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_packus_epi16(blendWords(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), mine, theirs),
                               blendWords(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), mine, theirs));
}

// Eight pixels, or only the lanes of `mask`.
template <bool MASKED>
__attribute__((target("avx2"))) __m256i load(const std::uint32_t* from, __m256i mask)
{
    if constexpr (MASKED) return _mm256_maskload_epi32(reinterpret_cast<const int*>(from), mask);
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
}

// One channel of eight pixels, in place in their lanes: the light of the
// row's (or the two rows') intensity, the glow's share and a half, over 256, at most 255.
template <int SHIFT, bool TWO_ROWS>
__attribute__((target("avx2"))) __m256i channel(const CrtLineSources& line, __m256i a, __m256i b, __m256i g)
{
    const __m256i level = _mm256_set1_epi32(0xFF), entry = _mm256_set1_epi32(0xFFFF);
    const auto* firstLight = reinterpret_cast<const int*>(line.firstLight);
    __m256i sum = _mm256_and_si256(_mm256_i32gather_epi32(firstLight, _mm256_and_si256(_mm256_srli_epi32(a, SHIFT), level), 2), entry);
    if constexpr (TWO_ROWS) {
        const auto* secondLight = reinterpret_cast<const int*>(line.secondLight);
        sum = _mm256_add_epi32(
            sum, _mm256_and_si256(_mm256_i32gather_epi32(secondLight, _mm256_and_si256(_mm256_srli_epi32(b, SHIFT), level), 2), entry));
    }
    // glowShareOf, in the low 16 bits of each lane (the high stay zero).
    const __m256i glow = _mm256_and_si256(_mm256_srli_epi32(g, SHIFT), level);
    const __m256i share =
        _mm256_add_epi32(_mm256_mullo_epi16(glow, _mm256_set1_epi32(51)),
                         _mm256_mulhi_epu16(_mm256_add_epi32(_mm256_add_epi32(glow, glow), _mm256_set1_epi32(5)), _mm256_set1_epi32(6554)));
    sum = _mm256_add_epi32(_mm256_add_epi32(sum, share), _mm256_set1_epi32(128));
    return _mm256_slli_epi32(_mm256_min_epu32(_mm256_srli_epi32(sum, 8), level), SHIFT);
}

// Eight pixels from column `at` on; only the lanes of `mask` read and written where one is given.
template <bool TWO_ROWS, bool GLOW_BLEND, bool MASKED>
__attribute__((target("avx2"))) void drawEight(const CrtLineSources& line, std::uint32_t* pixels, std::size_t at, __m256i mine,
                                               __m256i theirs, __m256i mask)
{
    const __m256i a = load<MASKED>(line.first + at, mask), b = TWO_ROWS ? load<MASKED>(line.second + at, mask) : a;
    __m256i g = load<MASKED>(line.glowFirst + at, mask);
    if constexpr (GLOW_BLEND) g = blendGlow(g, load<MASKED>(line.glowSecond + at, mask), mine, theirs);
    const __m256i pixel =
        _mm256_or_si256(_mm256_or_si256(_mm256_set1_epi32(static_cast<int>(0xFF000000u)), channel<0, TWO_ROWS>(line, a, b, g)),
                        _mm256_or_si256(channel<8, TWO_ROWS>(line, a, b, g), channel<16, TWO_ROWS>(line, a, b, g)));
    if constexpr (MASKED) {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(pixels + at), mask, pixel);
    } else {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + at), pixel);
    }
}

template <bool TWO_ROWS, bool GLOW_BLEND>
__attribute__((target("avx2"))) void drawLine(const CrtLineSources& line, std::uint32_t* pixels, std::size_t left, std::size_t right)
{
    const __m256i mine = _mm256_set1_epi16(static_cast<short>(256 - line.glowWeight)),
                  theirs = _mm256_set1_epi16(static_cast<short>(line.glowWeight));
    if (right < left + LANES) {
        // Fewer than eight: only theirs read and written (the rest may lie beyond the rows).
        const __m256i mask =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(right - left)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        drawEight<TWO_ROWS, GLOW_BLEND, true>(line, pixels, left, mine, theirs, mask);
        return;
    }
    // The last eight end with the line, over pixels made already (the same again).
    for (std::size_t x = left; x < right; x += LANES)
        drawEight<TWO_ROWS, GLOW_BLEND, false>(line, pixels, std::min(x, right - LANES), mine, theirs, mine);
}

}  // namespace

__attribute__((target("avx2"))) void drawCrtLinesAvx2(const CrtLinesJob& job)
{
    const std::size_t left = static_cast<std::size_t>(job.columns.begin), right = static_cast<std::size_t>(job.columns.end);
    unsigned char* out = job.out;
    for (int y = job.lines.begin; y < job.lines.end; ++y) {
        const CrtLineSources line = crtLineSources(*job.plan, job.rows, job.glow, job.width, y);
        auto* pixels = reinterpret_cast<std::uint32_t*>(out);
        if (line.twoRows) {
            drawLine<true, true>(line, pixels, left, right);
        } else if (line.glowWeight != 0) {
            drawLine<false, true>(line, pixels, left, right);
        } else {
            drawLine<false, false>(line, pixels, left, right);
        }
        out += job.pitchBytes;
    }
}

}  // namespace look
