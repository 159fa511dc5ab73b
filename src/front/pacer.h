// Keeps frames to a pace from the program's own steady clock, sleeping
// between frames rather than spinning.
#pragma once

#include <chrono>

namespace front {

// One frame per refresh of the VGA's 320 x 200 mode.
constexpr double VGA_REFRESH_RATE = 70.086;

class Pacer {
public:
    explicit Pacer(double framesPerSecond);  // 0: unpaced

    // Sleeps until the next frame is due.
    void waitForNextFrame();

    bool paced() const { return interval_.count() > 0; }

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration interval_{};
    Clock::time_point nextFrame_{};
    bool started_ = false;
};

}  // namespace front
