#include "particles/morph.h"

#include <cstring>

namespace show {

namespace {

inline std::int16_t stepField(std::int16_t current, std::int16_t target)
{
    // 4c + t wraps modulo 65,536 like the 16-bit original.
    const auto sum = static_cast<std::int16_t>(4 * current + target);
    auto next = static_cast<std::int16_t>(sum / 5);
    if (target > next) ++next;
    if (target < next) --next;
    return next;
}

}  // namespace

std::int16_t morphField(std::int16_t current, std::int16_t target) { return stepField(current, target); }

void morphParticle(Particles& particles, std::int16_t index)
{
    Particle& position = particles.positions[static_cast<std::size_t>(index)];
    const Particle& target = particles.targets[static_cast<std::size_t>(index)];
    const Particle before = position;
    position.radius = stepField(position.radius, target.radius);
    position.angle = stepField(position.angle, target.angle);
    position.centreX = stepField(position.centreX, target.centreX);
    position.height = stepField(position.height, target.height);
    if (!(position == before)) particles.allSettled = false;
}

void morphAllParticles(Particles& particles)
{
    // All fields of all particles as one flat row of 16-bit numbers: every
    // field follows the same rule, so the loop runs many fields at a time.
    constexpr std::size_t FIELDS = PARTICLE_COUNT * 4;
    static_assert(sizeof(ParticleArray) == FIELDS * sizeof(std::int16_t));
    std::int16_t current[FIELDS];
    std::int16_t target[FIELDS];
    std::memcpy(current, particles.positions.data(), sizeof current);
    std::memcpy(target, particles.targets.data(), sizeof target);
    int moved = 0;
    for (std::size_t i = 0; i < FIELDS; ++i) {
        const std::int16_t next = stepField(current[i], target[i]);
        moved |= next != current[i];
        current[i] = next;
    }
    std::memcpy(particles.positions.data(), current, sizeof current);
    if (moved) particles.allSettled = false;
}

}  // namespace show
