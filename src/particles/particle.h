// The particles: where each one is and where it is heading.
#pragma once

#include <array>
#include <cstdint>

namespace show {

constexpr int PARTICLE_COUNT = 247;

// One dot on the imaginary cylinder.
struct Particle {
    std::int16_t radius = 0;   // distance from the axis, in pixels
    std::int16_t angle = 0;    // degrees round the axis
    std::int16_t centreX = 0;  // screen column of the axis
    std::int16_t height = 0;   // screen row of the upright stamp before depth
    friend bool operator==(const Particle&, const Particle&) = default;
};

using ParticleArray = std::array<Particle, PARTICLE_COUNT>;

struct Particles {
    ParticleArray positions{};  // where every particle is now
    ParticleArray targets{};    // where every particle is heading
    bool allSettled = false;    // no morph step of this frame has moved a particle
};

}  // namespace show
