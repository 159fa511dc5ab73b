/*
 * Plays the whole show: it builds the background and the trig tables, then runs the formations in
 * a fixed order. A morphing formation first writes its targets and then lets the morph carry the
 * positions to them, while the spins and the flicker move the positions directly and leave the
 * targets alone. Each formation starts from the positions the one before it left, so a change to
 * one also changes how the next begins.
 */
#include "show/show_script.h"

#include "display/background.h"
#include "display/console.h"
#include "particles/banner.h"
#include "particles/scatter.h"
#include "show/frame_loop.h"
#include "show/motions.h"
#include "show/target_changes.h"

namespace show {

namespace {

void prepare(ShowState& show)
{
    buildBackground(show.display);
    buildTrigTables(show.trig, show.display);
    // At most two codes typed before the show are thrown away.
    if (keyWaiting(show.display)) takeKey(show.display);
    if (keyWaiting(show.display)) takeKey(show.display);
}

void flatArc(ShowState& show)
{
    loadBannerTargets(show.particles);
    flattenTargets(show.particles);
    morphUntilSettled(show);
}

// Reloads the banner first because stretchTargets works on the present heights: stretching twice
// would turn a height of 60 into 80 and then into 180.
void tallBanner(ShowState& show, std::int16_t radius)
{
    loadBannerTargets(show.particles);
    stretchTargets(show.particles);
    setTargetRadius(show.particles, radius);
    morphUntilSettled(show);
}

}  // namespace

void playShow(ShowState& show)
{
    Display& display = show.display;
    Particles& particles = show.particles;
    prepare(show);

    markFormation(display, 1);  // scatter in
    scatterTargets(particles, show.random);
    morphUntilSettled(show);

    markFormation(display, 2);  // banner
    loadBannerTargets(particles);
    morphUntilSettled(show);

    markFormation(display, 3);  // tall banner, from the banner just loaded
    stretchTargets(particles);
    morphUntilSettled(show);

    markFormation(display, 4);  // widening spin
    wideningSpinFrames(show);

    markFormation(display, 5);
    flatArc(show);

    markFormation(display, 6);
    tallBanner(show, 50);

    markFormation(display, 7);
    flatArc(show);

    markFormation(display, 8);  // inverted column
    loadBannerTargets(particles);
    invertTargets(particles);
    setTargetRadius(particles, 10);
    morphUntilSettled(show);

    markFormation(display, 9);  // wide tall banner
    tallBanner(show, 150);

    markFormation(display, 10);  // spin
    spinFrames(show);

    markFormation(display, 11);  // sine wave
    loadBannerTargets(particles);
    waveTargets(particles);
    setTargetRadius(particles, 10);
    morphUntilSettled(show);

    markFormation(display, 12);  // white banner
    setWhitePalette(show);
    tallBanner(show, 150);

    markFormation(display, FLICKER_FORMATION);  // flicker, until a key
    flickerFrames(show);

    markFormation(display, 14);  // fade-out
    // The fade morphs towards these targets but ends by its grey level or a key, whether or not
    // the particles have arrived.
    scatterTargets(particles, show.random);
    fadeFrames(show);
}

}  // namespace show
