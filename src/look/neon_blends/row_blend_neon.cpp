// The plain picture's blends in NEON: sixteen bytes at a time (eight where
// each byte has its own share), in 16 bits, rounded and narrowed again.
#include <arm_neon.h>

#include "look/neon_blends/neon_blends.h"

namespace look {

// Blends two pixel lines into a third byte by byte, so all four bytes of a pixel are treated alike
// and channel order doesn't matter. One function applies a single share to the whole line, the
// other reads a share for each byte; both finish the bytes that don't fill a vector in a scalar
// loop with the same rounding.
void blendLineNeon(const std::uint32_t* first, const std::uint32_t* second, std::uint32_t* line, std::size_t width, int weight)
{
    const auto* a = reinterpret_cast<const std::uint8_t*>(first);
    const auto* b = reinterpret_cast<const std::uint8_t*>(second);
    auto* out = reinterpret_cast<std::uint8_t*>(line);
    const std::size_t bytes = width * 4;
    // Both shares must fit a byte: a weight of 0 would turn 256 into 0 and give black instead of
    // the first line.
    const uint8x8_t theirs = vdup_n_u8(static_cast<std::uint8_t>(weight)), mine = vdup_n_u8(static_cast<std::uint8_t>(256 - weight));
    std::size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        const uint8x16_t x = vld1q_u8(a + i), y = vld1q_u8(b + i);
        // The shares add up to 256, so a sum is at most 255 * 256 = 65280 and can't overflow 16
        // bits.
        const uint16x8_t low = vmlal_u8(vmull_u8(vget_low_u8(x), mine), vget_low_u8(y), theirs);
        const uint16x8_t high = vmlal_u8(vmull_u8(vget_high_u8(x), mine), vget_high_u8(y), theirs);
        vst1q_u8(out + i, vcombine_u8(vrshrn_n_u16(low, 8), vrshrn_n_u16(high, 8)));
    }
    const auto v = static_cast<std::uint16_t>(256 - weight), w = static_cast<std::uint16_t>(weight);
    // Up to three pixels remain. For example, 10 and 20 at weight 64 give 1920 + 1280 + 128 =
    // 3328, which shifts down to 13.
    for (; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(a[i] * v + b[i] * w + 128) >> 8);
}

void blendRunNeon(const std::uint32_t* first, const std::uint32_t* second, const std::uint16_t* shares, std::uint32_t* line,
                  std::size_t width)
{
    const auto* a = reinterpret_cast<const std::uint8_t*>(first);
    const auto* b = reinterpret_cast<const std::uint8_t*>(second);
    auto* out = reinterpret_cast<std::uint8_t*>(line);
    const std::size_t bytes = width * 4;
    // Held in 16 bits, 256 fits, so a share of 0 returns the first line's byte unchanged.
    const uint16x8_t whole = vdupq_n_u16(256);
    std::size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        const uint16x8_t theirs = vld1q_u16(shares + i);
        const uint16x8_t sum = vmlaq_u16(vmulq_u16(vmovl_u8(vld1_u8(a + i)), vsubq_u16(whole, theirs)), vmovl_u8(vld1_u8(b + i)), theirs);
        vst1_u8(out + i, vrshrn_n_u16(sum, 8));
    }
    // An odd width leaves one pixel, four bytes.
    for (; i < bytes; ++i)
        out[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(a[i] * (256 - shares[i]) + b[i] * shares[i] + 128) >> 8);
}

}  // namespace look
