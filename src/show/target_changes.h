// The changes the show script makes to freshly loaded banner targets.
#pragma once

#include <cstdint>

#include "particles/particle.h"

namespace show {

void stretchTargets(Particles& particles);  // five times as tall
void invertTargets(Particles& particles);   // six times as tall, upside down
void flattenTargets(Particles& particles);  // every column collapsed into one point of an arc
void waveTargets(Particles& particles);     // heights along a sine of the particle index
void setTargetRadius(Particles& particles, std::int16_t radius);

}  // namespace show
