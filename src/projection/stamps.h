// Projection of a particle from the cylinder to the screen, and its two
// stamps: the 3 x 3 upright image and the five-pixel reflection.
#pragma once

#include <cstdint>

#include "display/display.h"
#include "particles/particle.h"
#include "projection/trig_tables.h"

namespace show {

// Left uninitialised on purpose: a frame keeps 247 of them on the stack and
// projectParticle sets every field.
struct Projection {
    int angleIndex;
    std::int16_t screenX;
    std::int16_t depthOffset;
    std::int16_t uprightRow;
    std::int16_t reflectionRow;
};

Projection projectParticle(const TrigTables& tables, Particle particle);

// The stamps at a projection already worked out: a particle's projection
// depends only on its record and the tables, so a frame may work it out once
// for both passes and draw exactly the same pixels.
void stampReflectionAt(Display& display, const Projection& projection);
void stampUprightAt(Display& display, const Projection& projection);

void stampReflection(Display& display, const TrigTables& tables, Particle particle);
void stampUpright(Display& display, const TrigTables& tables, Particle particle);

}  // namespace show
