// The images of the animated GIF and their delays, frame by frame, for
// whatever writes the file. The first image is the whole screen; a later
// one starts at the next frame whose picture differs, as the viewer sees it,
// from the one before, and the image before it ends there, so an image is
// complete (its delay known) only when the next one starts, or at the end.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "pc/vga.h"
#include "record/images/gif_frame.h"
#include "record/images/gif_pace.h"
#include "record/images/picture_change.h"

namespace record {

struct GifImage {
    GifFrame frame;
    long long delay = 0;  // hundredths of a second
};

// The longest delay one image can hold: the field's 16 bits.
constexpr long long MAX_GIF_DELAY = 65535;

// `image` as the file holds it: its delay cut to the field's range, and the
// rest of the delay in images that show nothing new (one transparent pixel).
std::vector<GifImage> withinDelayField(GifImage image);

class GifImages {
public:
    explicit GifImages(double framesPerSecond);

    // A frame has been shown: the image it completed, if it starts a new one.
    std::optional<GifImage> frameShown(const pc::Vga& vga);

    // The run has ended: its last image. A run that showed no frame gets one
    // black screen, so that the file is a picture.
    GifImage finish();

    // Whether the first image has been made, and so the file's table is known.
    bool started() const { return framesShown_ > 0; }
    const std::vector<pc::DacColour>& fileColours() const { return frames_.fileColours(); }

private:
    GifImage complete();

    GifPace pace_;
    long framesShown_ = 0;
    GifFrameMaker frames_;
    std::unique_ptr<ColourPicture> before_;
    std::unique_ptr<ColourPicture> now_;
    std::optional<GifFrame> pending_;  // complete once its delay is known
};

}  // namespace record
