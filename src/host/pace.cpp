#include "host/pace.h"

#include <algorithm>

namespace host {

namespace {

// How many frames late a frame may be before the pace gives up catching up.
constexpr double STALL_FRAMES = 4;

}  // namespace

double recordingPace(double framesPerSecond) { return framesPerSecond > 0 ? framesPerSecond : VGA_REFRESH_RATE; }

RunPace runPace(std::optional<double> asked, bool headless)
{
    RunPace pace;
    pace.framesPerSecond = asked ? *asked : headless ? 0 : VGA_REFRESH_RATE;
    pace.recordingFramesPerSecond = recordingPace(pace.framesPerSecond);
    return pace;
}

FramePace framePace(double framesPerSecond)
{
    FramePace pace;
    if (framesPerSecond > 0) pace.interval = 1.0 / framesPerSecond;
    return pace;
}

namespace {

// The one pacing rule; `excusing` only where a front-end knows how long its
// presents take (the page's, which never says, is built without that part).
template <bool excusing>
double waitFor(FramePace& pace, double now, double excused)
{
    if (!(pace.interval > 0)) return 0;
    if (!pace.started) {
        pace.started = true;
        pace.nextFrame = now + pace.interval;
        return 0;
    }
    const double due = pace.nextFrame;
    pace.nextFrame = due + pace.interval;
    double allowed = STALL_FRAMES * pace.interval;
    if constexpr (excusing) {
        pace.excused = std::max(pace.excused, excused);
        allowed += pace.excused;
    }
    if (now - pace.nextFrame > allowed) {
        pace.nextFrame = now + pace.interval;
        if constexpr (excusing) pace.excused = 0;
    }
    if constexpr (excusing) {
        if (due > now) pace.excused = 0;  // caught up
    }
    return due > now ? due - now : 0;
}

}  // namespace

double waitBeforeNextFrame(FramePace& pace, double now) { return waitFor<false>(pace, now, 0); }

double waitBeforeNextFrame(FramePace& pace, double now, double excused) { return waitFor<true>(pace, now, excused); }

bool behindPace(const FramePace& pace, double now) { return pace.interval > 0 && pace.started && now >= pace.nextFrame; }

void restartPace(FramePace& pace)
{
    pace.started = false;
    pace.excused = 0;
}

}  // namespace host
