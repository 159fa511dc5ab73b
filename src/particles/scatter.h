// Scattered targets: every particle gets a pseudo-random place round the axis.
#pragma once

#include "particles/particle.h"
#include "particles/random.h"

namespace show {

void scatterTargets(Particles& particles, RandomGenerator& generator);

}  // namespace show
