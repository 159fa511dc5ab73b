/*
 * Rewrites the radius or height of the morph targets in place; stretching and inverting compute
 * from the present height, so repeating them compounds.
 */
#include "show/target_changes.h"

#include "show/kept_wave.h"

namespace show {

void stretchTargets(Particles& particles)
{
    for (Particle& target : particles.targets) {
        target.height = static_cast<std::int16_t>((target.height - 50) * 5 + 30);
    }
}

void invertTargets(Particles& particles)
{
    for (Particle& target : particles.targets) {
        // A height of 50 becomes 90 and 60 becomes 30, so the order of heights is reversed.
        target.height = static_cast<std::int16_t>(100 - ((target.height - 50) * 6 + 10));
    }
}

void flattenTargets(Particles& particles)
{
    for (Particle& target : particles.targets) {
        target.radius = 150;
        target.height = 100;
    }
}

void waveTargets(Particles& particles)
{
    for (int i = 0; i < PARTICLE_COUNT; ++i) {
        const double wave = KEPT_WAVE_SINES[static_cast<std::size_t>(i)] * 10;
        // The inner cast cuts the fraction towards zero, so the heights stay between 41 and 59.
        particles.targets[static_cast<std::size_t>(i)].height = static_cast<std::int16_t>(static_cast<std::int32_t>(wave) + 50);
    }
}

void setTargetRadius(Particles& particles, std::int16_t radius)
{
    for (Particle& target : particles.targets) target.radius = radius;
}

}  // namespace show
