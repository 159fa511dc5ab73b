/*
 * Plays the formations that step the particles or change the palette from frame to frame. Each
 * loop draws and presents before it looks for a key, so every formation shows at least one frame.
 * Only the flicker takes the keys it sees. The others leave them waiting, so an early key cuts
 * each following formation to a single frame until the flicker empties the queue.
 */
#include "show/motions.h"

#include "display/console.h"
#include "particles/morph.h"
#include "projection/particle_colours.h"
#include "show/frame_loop.h"

namespace show {

namespace {

// Turns every particle by `step` degrees, wrapping once it passes `limit`.
void turnParticles(ShowState& show, int step, int limit)
{
    for (Particle& position : show.particles.positions) {
        position.angle = static_cast<std::int16_t>(position.angle + step);
        // With limit 359, 355 + 7 = 362 becomes 2. With limit 360, an angle of exactly 360 is
        // kept, and 361 becomes 1.
        if (position.angle > limit) position.angle = static_cast<std::int16_t>(position.angle - 360);
    }
}

void setParticleColours(ShowState& show, const std::uint8_t (&colours)[4][3])
{
    // Row i of the colours goes to slot i, so every table passed in must keep this order.
    const std::uint8_t slots[4] = {UPRIGHT_CENTRE_COLOUR, UPRIGHT_ARM_COLOUR, UPRIGHT_CORNER_COLOUR, REFLECTION_ARM_COLOUR};
    for (int i = 0; i < 4; ++i) setPaletteEntry(show.display, slots[i], colours[i][0], colours[i][1], colours[i][2]);
}

}  // namespace

void wideningSpinFrames(ShowState& show)
{
    while (true) {
        show.particles.allSettled = true;
        restoreBackground(show.display);
        for (Particle& position : show.particles.positions) {
            position.radius = static_cast<std::int16_t>(position.radius + 1);
            // The test sees the radius already grown: starting from 50, the 100th frame reaches
            // 150 and is the last.
            if (position.radius < 150) show.particles.allSettled = false;
        }
        turnParticles(show, 7, 359);
        drawAndPresent(show);
        if (keyWaiting(show.display)) return;
        if (show.particles.allSettled) return;
    }
}

void spinFrames(ShowState& show)
{
    std::int16_t frameCounter = 0;
    while (true) {
        restoreBackground(show.display);
        ++frameCounter;
        turnParticles(show, 2, 360);
        drawAndPresent(show);
        if (keyWaiting(show.display)) return;
        // 175 frames of 2 degrees turn each particle by 350 degrees, ten short of a full turn.
        if (frameCounter == SPIN_FRAMES) return;
    }
}

void setWhitePalette(ShowState& show)
{
    static const std::uint8_t white[4][3] = {{63, 63, 63}, {40, 40, 40}, {30, 30, 30}, {10, 10, 10}};
    setParticleColours(show, white);
}

void setFlickerTint(ShowState& show, int tint)
{
    static const std::uint8_t tints[3][4][3] = {
        {{40, 40, 63}, {30, 30, 40}, {20, 20, 30}, {10, 10, 10}},  // blue
        {{40, 63, 40}, {30, 40, 30}, {20, 30, 20}, {10, 10, 10}},  // green
        {{63, 40, 40}, {40, 30, 30}, {30, 20, 20}, {10, 10, 10}},  // red
    };
    setParticleColours(show, tints[tint]);
}

void flickerFrames(ShowState& show)
{
    while (true) {
        // The number indexes the three rows of tints. It comes from the generator that
        // scatterTargets also uses for the fade.
        setFlickerTint(show, randomBelow(show.random, 3));
        restoreBackground(show.display);
        turnParticles(show, 2, 360);
        drawAndPresent(show);
        // Leaves the loop instead of returning, so that the waiting keys are taken and do not cut
        // the fade short.
        if (keyWaiting(show.display)) break;
    }
    while (keyWaiting(show.display)) takeKey(show.display);
}

void setFadeLevel(ShowState& show, int level)
{
    const auto grey = [](int value) { return static_cast<std::uint8_t>(value); };
    // Whole-number division keeps the four greys in proportion: level 63 gives 63, 31, 21 and 15.
    const std::uint8_t levels[4][3] = {
        {grey(level), grey(level), grey(level)},
        {grey(level / 2), grey(level / 2), grey(level / 2)},
        {grey(level / 3), grey(level / 3), grey(level / 3)},
        {grey(level / 4), grey(level / 4), grey(level / 4)},
    };
    setParticleColours(show, levels);
}

void fadeFrames(ShowState& show)
{
    std::int16_t level = FADE_START_LEVEL;
    while (true) {
        setFadeLevel(show, level);
        restoreBackground(show.display);
        show.particles.allSettled = true;   // set as for every morph frame, though never consulted here
        morphAllParticles(show.particles);  // morphParticle for index 0 to 246
        drawAndPresent(show);
        level = static_cast<std::int16_t>(level - 2);
        if (keyWaiting(show.display)) return;
        // The levels drawn run from 63 down to 5 in steps of 2, which makes 30 frames; level 3
        // ends the loop undrawn.
        if (level < 4) return;
    }
}

}  // namespace show
