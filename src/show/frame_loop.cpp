#include "show/frame_loop.h"

#include "display/console.h"
#include "particles/morph.h"
#include "projection/stamps.h"

namespace show {

void drawAndPresent(ShowState& show)
{
    // One projection per particle serves both passes.
    Projection projections[PARTICLE_COUNT];
    for (std::size_t i = 0; i < PARTICLE_COUNT; ++i) projections[i] = projectParticle(show.trig, show.particles.positions[i]);
    // Every reflection first, so that upright stamps cover reflections.
    for (const Projection& projection : projections) stampReflectionAt(show.display, projection);
    for (const Projection& projection : projections) stampUprightAt(show.display, projection);
    presentFrame(show.display);
}

void morphUntilSettled(ShowState& show)
{
    while (true) {
        restoreBackground(show.display);
        show.particles.allSettled = true;
        morphAllParticles(show.particles);  // morphParticle for index 0 to 246
        drawAndPresent(show);
        if (keyWaiting(show.display)) return;
        if (show.particles.allSettled) return;
    }
}

}  // namespace show
