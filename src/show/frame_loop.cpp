#include "show/frame_loop.h"

#include "display/console.h"
#include "particles/morph.h"
#include "projection/stamps.h"

void drawAndPresent(ShowState& show)
{
    // Every reflection first, so that upright stamps cover reflections.
    for (const Particle& particle : show.particles.positions) stampReflection(show.display, show.trig, particle);
    for (const Particle& particle : show.particles.positions) stampUpright(show.display, show.trig, particle);
    presentFrame(show.display);
}

void morphUntilSettled(ShowState& show)
{
    while (true) {
        restoreBackground(show.display);
        show.particles.allSettled = true;
        for (std::int16_t index = 0; index < PARTICLE_COUNT; ++index) morphParticle(show.particles, index);
        drawAndPresent(show);
        if (keyWaiting(show.display)) return;
        if (show.particles.allSettled) return;
    }
}
