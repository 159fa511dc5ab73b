#include "particles/scatter.h"

namespace show {

void scatterTargets(Particles& particles, RandomGenerator& generator)
{
    // The draw order (height, radius, angle; particle 0 first) fixes the scatter.
    for (Particle& target : particles.targets) {
        target.centreX = 160;
        target.height = static_cast<std::int16_t>(randomBelow(generator, 70) + 30);
        target.radius = static_cast<std::int16_t>(randomBelow(generator, 149) + 1);
        target.angle = static_cast<std::int16_t>(randomBelow(generator, 359) + 1);
    }
}

}  // namespace show
