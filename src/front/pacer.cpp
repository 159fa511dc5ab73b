#include "front/pacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "pc/machine.h"

namespace front {

namespace {

// The longest single sleep, so that a signal noted meanwhile is seen soon.
constexpr double SLEEP_SLICE_SECONDS = 0.05;

double secondsNow() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

}  // namespace

Pacer::Pacer(double framesPerSecond) : pace_(host::framePace(framesPerSecond)) {}

void Pacer::waitForNextFrame(bool breakPending, double excused)
{
    if (!paced()) return;
    const double start = secondsNow();
    double wait = host::waitBeforeNextFrame(pace_, start, excused);
    // The frames the show presents on its way to a break keep at most the VGA's pace, however slow the run's.
    if (breakPending) wait = std::min(wait, 1 / host::VGA_REFRESH_RATE);
    const double until = start + wait;
    for (double now = start; now < until && !pc::hostSignalNoted(); now = secondsNow()) {
        std::this_thread::sleep_for(std::chrono::duration<double>(std::min(until - now, SLEEP_SLICE_SECONDS)));
    }
}

bool Pacer::behind() const { return host::behindPace(pace_, secondsNow()); }

}  // namespace front
