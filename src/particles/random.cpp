/*
 * Steps the 32-bit state, wrapping on overflow, and scales it into the range asked for.
 */
#include "particles/random.h"

namespace show {

std::uint16_t randomBelow(RandomGenerator& generator, std::uint16_t n)
{
    generator.randomSeed = generator.randomSeed * RANDOM_MULTIPLIER + 1;
    // A state of 0x80000000 with n = 70 gives 35.
    return static_cast<std::uint16_t>((static_cast<std::uint64_t>(generator.randomSeed) * n) >> 32);
}

}  // namespace show
