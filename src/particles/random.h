// The pseudo-random generator: a linear congruential generator that starts
// from the same state in every run.
#pragma once

#include <cstdint>

namespace show {

constexpr std::uint32_t RANDOM_MULTIPLIER = 0x08088405;

struct RandomGenerator {
    std::uint32_t randomSeed = 0;
};

// A value in 0 ... n - 1 (0 when n is 0), from the high bits of the new state.
std::uint16_t randomBelow(RandomGenerator& generator, std::uint16_t n);

}  // namespace show
