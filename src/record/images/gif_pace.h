// The delays of the animated GIF. A GIF delay is a whole number of
// hundredths of a second, and browsers show any delay under two hundredths
// as ten. So every image lasts at least two hundredths, and each delay is
// chosen to end the image as close to the show's own clock as that allows:
// the time lost to the two-hundredth floor is won back on images that last
// longer (several frames without a visible change), so the GIF never runs
// ahead of the show and falls behind only where the floor forces it.
#pragma once

namespace record {

constexpr int MIN_GIF_DELAY = 2;  // hundredths

struct GifPace {
    double hundredthsPerFrame = 0;
    long long elapsed = 0;  // hundredths given out so far
};

// framesPerSecond 0 (unpaced) records at the VGA's refresh rate.
GifPace gifPace(double framesPerSecond);

// The delay of the image that ends when `framesShown` frames have been shown.
long long nextGifDelay(GifPace& pace, long framesShown);

}  // namespace record
