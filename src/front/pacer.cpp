#include "front/pacer.h"

#include <thread>

namespace front {

Pacer::Pacer(double framesPerSecond)
{
    if (framesPerSecond > 0) {
        interval_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
    }
}

void Pacer::waitForNextFrame()
{
    if (!paced()) return;
    const Clock::time_point now = Clock::now();
    if (!started_) {
        started_ = true;
        nextFrame_ = now + interval_;
        return;
    }
    if (nextFrame_ > now) std::this_thread::sleep_until(nextFrame_);
    // After a stall (a suspended process, a slow link) pick up from now
    // instead of rushing through the frames that were missed.
    const Clock::time_point after = Clock::now();
    nextFrame_ += interval_;
    if (after - nextFrame_ > 4 * interval_) nextFrame_ = after + interval_;
}

}  // namespace front
