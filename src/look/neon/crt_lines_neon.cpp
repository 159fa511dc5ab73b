// drawCrt's lines in NEON, eight pixels at a time: each channel's light
// looked up one by one (NEON has no gather), then the glow's channels taken
// apart by a structured load, blended, their share worked out (glowShareOf)
// and the sum rounded and narrowed in vectors. It takes nothing inline
// from a header that the plain code takes too (each would be compiled for
// NEON here, and the plain code might be linked with this copy).
#include <arm_neon.h>

#include "look/crt_line.h"

namespace look {

namespace {

constexpr std::size_t LANES = 8;

template <bool TWO_ROWS, bool GLOW_BLEND>
void drawEight(const CrtLineSources& line, std::uint32_t* pixels, std::size_t at, uint8x8_t mine, uint8x8_t theirs)
{
    const auto* a = reinterpret_cast<const std::uint8_t*>(line.first + at);
    const auto* b = reinterpret_cast<const std::uint8_t*>(line.second + at);
    alignas(16) std::uint16_t light[3][LANES];
    for (std::size_t i = 0; i < LANES; ++i) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            unsigned sum = line.firstLight[a[4 * i + channel]];
            if constexpr (TWO_ROWS) sum += line.secondLight[b[4 * i + channel]];
            light[channel][i] = static_cast<std::uint16_t>(sum);
        }
    }
    uint8x8x4_t glow = vld4_u8(reinterpret_cast<const std::uint8_t*>(line.glowFirst + at));
    if constexpr (GLOW_BLEND) {
        const uint8x8x4_t other = vld4_u8(reinterpret_cast<const std::uint8_t*>(line.glowSecond + at));
        for (int channel = 0; channel < 3; ++channel)
            glow.val[channel] = vrshrn_n_u16(vmlal_u8(vmull_u8(glow.val[channel], mine), other.val[channel], theirs), 8);
    }
    uint8x8x4_t out;
    out.val[3] = vdup_n_u8(0xFF);
    for (int channel = 0; channel < 3; ++channel) {
        // The light, the glow's share and a half fit in 16 bits (planCrt's tables leave room).
        const uint16x8_t v = vmovl_u8(glow.val[channel]);
        const uint16x8_t share = vaddq_u16(vmulq_n_u16(v, 51), vshrq_n_u16(vmulq_n_u16(vaddq_u16(v, vdupq_n_u16(2)), 205), 10));
        const uint16x8_t sum = vaddq_u16(vaddq_u16(vld1q_u16(light[channel]), share), vdupq_n_u16(128));
        out.val[channel] = vqshrn_n_u16(sum, 8);
    }
    vst4_u8(reinterpret_cast<std::uint8_t*>(pixels + at), out);
}

template <bool TWO_ROWS, bool GLOW_BLEND>
void drawLine(const CrtLineSources& line, std::uint32_t* pixels, std::size_t left, std::size_t right)
{
    if (right < left + LANES) {
        drawCrtLinePlain(line, pixels, left, right);
        return;
    }
    const uint8x8_t mine = vdup_n_u8(static_cast<std::uint8_t>(256 - line.glowWeight)),
                    theirs = vdup_n_u8(static_cast<std::uint8_t>(line.glowWeight));
    // The last eight end with the line, over pixels made already (the same again).
    for (std::size_t x = left; x < right; x += LANES)
        drawEight<TWO_ROWS, GLOW_BLEND>(line, pixels, x < right - LANES ? x : right - LANES, mine, theirs);
}

}  // namespace

void drawCrtLinesNeon(const CrtLinesJob& job)
{
    const std::size_t left = static_cast<std::size_t>(job.columns.begin), right = static_cast<std::size_t>(job.columns.end);
    unsigned char* out = job.out;
    for (int y = job.lines.begin; y < job.lines.end; ++y) {
        const CrtLineSources line = crtLineSources(*job.plan, job.rows, job.glow, job.width, y);
        auto* pixels = reinterpret_cast<std::uint32_t*>(out);
        // A glow of the first row alone (its share 0) needs no blend, and
        // a share of 256 - 0 fits no byte.
        if (line.twoRows && line.glowWeight != 0) {
            drawLine<true, true>(line, pixels, left, right);
        } else if (line.twoRows) {
            drawLine<true, false>(line, pixels, left, right);
        } else if (line.glowWeight != 0) {
            drawLine<false, true>(line, pixels, left, right);
        } else {
            drawLine<false, false>(line, pixels, left, right);
        }
        out += job.pitchBytes;
    }
}

}  // namespace look
