// The pace of a run: the one rule that says when the next frame is due,
// kept on whatever clock the host has (the process's steady clock, the
// page's clock), in seconds.
#pragma once

#include <optional>

namespace host {

// One frame per refresh of the VGA's 320 x 200 mode.
constexpr double VGA_REFRESH_RATE = 70.086;

// The slowest pace a run may be given, in frames per second (a frame in
// under three hours): slower ones would stretch a recording without end.
constexpr double SLOWEST_PACE = 0.0001;

// Without a key the show never ends, so a headless run stops here unless told otherwise.
constexpr long HEADLESS_FRAME_BOUND = 100000;

// The clock that recordings follow: an unpaced run records at the VGA's refresh.
double recordingPace(double framesPerSecond);

// A run's pace, worked out once from what was asked for.
struct RunPace {
    double framesPerSecond = VGA_REFRESH_RATE;  // when frames are shown; 0: unpaced
    // The clock of recordings and of the flicker's seconds: never unpaced.
    double recordingFramesPerSecond = VGA_REFRESH_RATE;
};

// The pace a run keeps: the one asked for, else the VGA's refresh; headless
// runs are unpaced unless a pace is asked for.
RunPace runPace(std::optional<double> asked, bool headless);

struct FramePace {
    double interval = 0;   // seconds per frame; 0: unpaced
    double nextFrame = 0;  // when the next frame is due, once started
    bool started = false;
    double excused = 0;  // lateness that is no stall until the pace has caught up (see waitBeforeNextFrame)
};

FramePace framePace(double framesPerSecond);

// How long to wait, from `now`, before the frame just shown may give way to
// the next one; the next frame is then due one interval later. The first
// frame never waits: the pace starts from it. After a stall (a suspended
// process, a tab in the background, a slow link) the pace picks up from now
// instead of rushing through the frames that were missed. `excused` seconds
// of the lateness (a present the front-end knows took that long, and whose
// frames it skips to catch up) count toward no stall until the pace has
// caught up.
double waitBeforeNextFrame(FramePace& pace, double now, double excused);
// The same for a front-end that cannot tell how long its presents take: no lateness excused.
double waitBeforeNextFrame(FramePace& pace, double now);

// Whether, at `now`, the frame after the one about to be shown is due
// already: a front-end that is behind may then show nothing of this one
// (its next present shows the newest frame), so that the show's frames
// keep their pace where presenting cannot. Never for an unpaced run.
bool behindPace(const FramePace& pace, double now);

// The pace starts afresh at the next frame, as at the start (after a pause).
void restartPace(FramePace& pace);

}  // namespace host
