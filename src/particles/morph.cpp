#include "particles/morph.h"

std::int16_t morphField(std::int16_t current, std::int16_t target)
{
    // 4c + t wraps modulo 65,536 like the 16-bit original.
    const auto sum = static_cast<std::int16_t>(4 * current + target);
    auto next = static_cast<std::int16_t>(sum / 5);
    if (target > next) ++next;
    if (target < next) --next;
    return next;
}

void morphParticle(Particles& particles, std::int16_t index)
{
    Particle& position = particles.positions[static_cast<std::size_t>(index)];
    const Particle& target = particles.targets[static_cast<std::size_t>(index)];
    const Particle before = position;
    position.radius = morphField(position.radius, target.radius);
    position.angle = morphField(position.angle, target.angle);
    position.centreX = morphField(position.centreX, target.centreX);
    position.height = morphField(position.height, target.height);
    if (!(position == before)) particles.allSettled = false;
}
