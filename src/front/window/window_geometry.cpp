#include "front/window/window_geometry.h"

#include <algorithm>

namespace front::window {

namespace {

// The size of the default window, as a multiple of the picture's shape.
constexpr int LARGEST_DEFAULT_MULTIPLE = 3;

}  // namespace

Size firstWindowSize(int scale, bool squarePixels, Size desktop)
{
    const Size shape = pictureShape(squarePixels);
    if (scale <= 0 && (desktop.width <= 0 || desktop.height <= 0)) scale = LARGEST_DEFAULT_MULTIPLE;
    if (scale <= 0) {
        const int fitsWidth = desktop.width * 9 / 10 / shape.width;
        const int fitsHeight = desktop.height * 9 / 10 / shape.height;
        scale = std::clamp(std::min(fitsWidth, fitsHeight), 1, LARGEST_DEFAULT_MULTIPLE);
    }
    return {shape.width * scale, shape.height * scale};
}

}  // namespace front::window
