/*
 * Groups shown frames into GIF images. Each frame's colours are compared with those of the frame
 * before: a difference completes the pending image and starts another, while an equal frame only
 * adds to the count from which the delay is worked out.
 */
#include "record/images/gif_images.h"

#include <algorithm>
#include <utility>

namespace record {

GifImages::GifImages(double framesPerSecond)
    : pace_(gifPace(framesPerSecond)), before_(std::make_unique<ColourPicture>()), now_(std::make_unique<ColourPicture>())
{}

GifImage GifImages::complete()
{
    // framesShown_ does not yet count the frame that starts the next image, so the delay ends
    // where that one begins.
    GifImage image{std::move(*pending_), nextGifDelay(pace_, framesShown_)};
    pending_.reset();
    return image;
}

std::optional<GifImage> GifImages::frameShown(const pc::Vga& vga)
{
    std::optional<GifImage> completed;
    colourPicture(vga, *now_);
    if (framesShown_ == 0) {
        pending_ = frames_.first(vga);
    } else if (const auto area = changedRectangle(*before_, *now_)) {
        completed = complete();
        pending_ = frames_.next(*before_, *now_, vga, *area);
    }
    ++framesShown_;
    // The old buffer becomes now_, which the next frame overwrites in full.
    std::swap(before_, now_);
    return completed;
}

GifImage GifImages::finish()
{
    if (framesShown_ == 0) {
        pending_ = frames_.first(pc::Vga{});
        framesShown_ = 1;
    }
    return complete();
}

std::vector<GifImage> withinDelayField(GifImage image)
{
    // A delay of 150000 becomes images of 65535, 65535 and 18930.
    long long rest = image.delay - MAX_GIF_DELAY;
    image.delay = std::min(image.delay, MAX_GIF_DELAY);
    std::vector<GifImage> images;
    images.push_back(std::move(image));
    for (; rest > 0; rest -= MAX_GIF_DELAY) {
        GifImage nothing;
        nothing.frame.area = Rectangle{0, 0, 1, 1};
        nothing.frame.pixels = {0};
        nothing.frame.transparentIndex = 0;
        nothing.delay = std::min(rest, MAX_GIF_DELAY);
        images.push_back(std::move(nothing));
    }
    return images;
}

}  // namespace record
