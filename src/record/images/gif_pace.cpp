/*
 * Measures each delay from the start of the show, so that rounding errors do not add up.
 */
#include "record/images/gif_pace.h"

#include <algorithm>

#include "host/pace.h"
#include "host/rounding.h"

namespace record {

GifPace gifPace(double framesPerSecond) { return GifPace{100.0 / host::recordingPace(framesPerSecond), 0}; }

long long nextGifDelay(GifPace& pace, long framesShown)
{
    const long long target = host::roundedToWhole(static_cast<double>(framesShown) * pace.hundredthsPerFrame);
    // At 1.25 hundredths a frame, images ending at frames 1 and 4 get 2, then 3.
    const long long delay = std::max<long long>(MIN_GIF_DELAY, target - pace.elapsed);
    pace.elapsed += delay;
    return delay;
}

}  // namespace record
