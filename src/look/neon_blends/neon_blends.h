// The plain picture's blends written for NEON, ARM's 128-bit vectors, for
// 32-bit ARM (look/neon_blends/, the only files there compiled with NEON
// allowed): taken where the processor has NEON (os::processorHasNeon), with
// the same whole-number arithmetic as the plain loops, so the same pixels.
// The monitor's look's NEON code is declared with its other paths (look/crt_line.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace look {

// row_blend's blendLine and blendRun (look/neon_blends/, on 32-bit ARM): a line of pixels blended from two,
// each byte a * (256 - share) + b * share + 128, over 256; the line's one
// share (1 to 255), or each byte's own (0 to 255).
void blendLineNeon(const std::uint32_t* first, const std::uint32_t* second, std::uint32_t* line, std::size_t width, int weight);
void blendRunNeon(const std::uint32_t* first, const std::uint32_t* second, const std::uint16_t* shares, std::uint32_t* line,
                  std::size_t width);

}  // namespace look
