// The morph step: a particle moves about a fifth of the way to its target.
#pragma once

#include "particles/particle.h"

namespace show {

// One step of one field toward its target, in 16-bit arithmetic.
std::int16_t morphField(std::int16_t current, std::int16_t target);

void morphParticle(Particles& particles, std::int16_t index);

// morphParticle for every index from 0 to 246, in one pass the compiler can
// vectorise: a step reads only its own particle's records, so the outcome is
// the same as stepping them one by one.
void morphAllParticles(Particles& particles);

}  // namespace show
