/*
 * Works out where the picture lands in an output and how its enlargement is split into whole
 * multiples and a remaining stretch. layoutPicture first fits the shape, then replaces that size
 * with a whole multiple if asked, and derives the prescale from the final size. letterboxBars
 * takes the resulting rectangle and gives what is left around it.
 */
#include "look/picture_layout.h"

#include <algorithm>

#include "pc/vga.h"

namespace look {

namespace {

// Compares the shapes by cross-multiplying, so no fraction is lost. In 1920 x 1080 a 320 x 240
// shape would be too tall at full width, so the height is kept and the width becomes 1440.
Size fitted(Size output, Size shape)
{
    // Widen to the full width unless that makes the picture too tall.
    if (static_cast<long>(output.width) * shape.height <= static_cast<long>(output.height) * shape.width) {
        // Doubling both sides and adding the divisor rounds to the nearest pixel.
        const long height = (static_cast<long>(output.width) * shape.height * 2 + shape.width) / (2L * shape.width);
        return {output.width, static_cast<int>(height)};
    }
    const long width = (static_cast<long>(output.height) * shape.width * 2 + shape.height) / (2L * shape.height);
    return {static_cast<int>(width), output.height};
}

}  // namespace

Size pictureShape(bool squarePixels) { return {pc::SCREEN_WIDTH, squarePixels ? pc::SCREEN_HEIGHT : pc::SCREEN_HEIGHT * 6 / 5}; }

PictureLayout layoutPicture(Size output, bool wholeMultiples, bool squarePixels)
{
    const Size shape = pictureShape(squarePixels);
    output.width = std::max(output.width, 1);
    output.height = std::max(output.height, 1);

    Size size = fitted(output, shape);
    // This is 0 when the output is smaller than the shape; the fitted size then stays.
    const int multiple = std::min(output.width / shape.width, output.height / shape.height);
    if (wholeMultiples && multiple >= 1) size = {shape.width * multiple, shape.height * multiple};
    size.width = std::max(size.width, 1);
    size.height = std::max(size.height, 1);

    PictureLayout layout;
    layout.picture = {(output.width - size.width) / 2, (output.height - size.height) / 2, size.width, size.height};
    // Never below 1, so a picture smaller than the frame is shrunk by the smooth step alone.
    layout.prescaleX = std::max(1, size.width / pc::SCREEN_WIDTH);
    layout.prescaleY = std::max(1, size.height / pc::SCREEN_HEIGHT);
    // A 1440 x 1080 picture has prescales 4 and 5, reaching only 1280 x 1000, so it needs the
    // step; 1600 x 1200 is exactly 5 and 6 times and does not.
    layout.smoothStep = size.width != layout.prescaleX * pc::SCREEN_WIDTH || size.height != layout.prescaleY * pc::SCREEN_HEIGHT;
    return layout;
}

std::vector<Rect> letterboxBars(Size output, const Rect& picture)
{
    const int right = picture.x + picture.width, bottom = picture.y + picture.height;
    // The side bars span only the picture's height, so no bar overlaps the ones above and below.
    const Rect candidates[] = {
        {0, 0, output.width, picture.y},                           // above
        {0, bottom, output.width, output.height - bottom},         // below
        {0, picture.y, picture.x, picture.height},                 // left
        {right, picture.y, output.width - right, picture.height},  // right
    };
    std::vector<Rect> bars;
    for (const Rect& bar : candidates) {
        if (bar.width > 0 && bar.height > 0) bars.push_back(bar);
    }
    return bars;
}

}  // namespace look
