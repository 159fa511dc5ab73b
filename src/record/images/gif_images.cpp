#include "record/images/gif_images.h"

#include <utility>

namespace record {

GifImages::GifImages(double framesPerSecond)
    : pace_(gifPace(framesPerSecond)), before_(std::make_unique<ColourPicture>()), now_(std::make_unique<ColourPicture>())
{}

GifImage GifImages::complete()
{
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

}  // namespace record
