// Projection of a particle from the cylinder to the screen, and its two
// stamps: the 3 x 3 upright image and the five-pixel reflection.
#pragma once

#include <cstdint>

#include "display/display.h"
#include "particles/particle.h"
#include "projection/trig_tables.h"

struct Projection {
    int angleIndex = 0;
    std::int16_t screenX = 0;
    std::int16_t depthOffset = 0;
    std::int16_t uprightRow = 0;
    std::int16_t reflectionRow = 0;
};

Projection projectParticle(const TrigTables& tables, Particle particle);

void stampReflection(Display& display, const TrigTables& tables, Particle particle);
void stampUpright(Display& display, const TrigTables& tables, Particle particle);
