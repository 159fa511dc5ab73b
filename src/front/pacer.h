// Keeps frames to the run's pace on the process's steady clock, sleeping
// between frames rather than spinning; a signal that ends or breaks the run
// cuts the sleep short.
#pragma once

#include "host/pace.h"

namespace front {

class Pacer {
public:
    explicit Pacer(double framesPerSecond);  // 0: unpaced

    // Sleeps until the next frame is due; with a break pending, no longer
    // than a frame at the VGA's refresh rate. `excused`: seconds the frame's
    // present took, which count toward no stall (host::waitBeforeNextFrame).
    void waitForNextFrame(bool breakPending = false, double excused = 0);

    // Whether the frame after the one about to be shown is due already (host::behindPace).
    bool behind() const;

    // The pace starts afresh at the next frame (after a pause).
    void restart() { host::restartPace(pace_); }
    host::FramePace& pace() { return pace_; }

    bool paced() const { return pace_.interval > 0; }

private:
    host::FramePace pace_;
};

}  // namespace front
