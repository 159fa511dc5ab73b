// The 320 x 200 frame scaled in software to its place in a window, by the
// window's rule: enlarged by whole multiples with nearest-neighbour, then one
// smooth (linear) step to the exact size, so the picture stays crisp and no
// column is wider than another. Pixels are 0xAARRGGBB as the window's
// palette makes them (alpha opaque, carried along).
#pragma once

#include <cstdint>
#include <vector>

#include "front/window/window_geometry.h"

namespace front::screensaver {

// One output column (or row): a blend of two frame columns, first weighted
// 256 - weight and second weight (of 256). weight is 0 inside a pixel.
struct ScaleStep {
    int first = 0;
    int second = 0;
    int weight = 0;
    friend bool operator==(const ScaleStep&, const ScaleStep&) = default;
};

// The steps of one axis: frameLength pixels enlarged multiple times with
// nearest-neighbour, then stretched linearly to outputLength.
std::vector<ScaleStep> axisSteps(int frameLength, int multiple, int outputLength);

struct PictureScale {
    std::vector<ScaleStep> columns;  // one per output column
    std::vector<ScaleStep> rows;     // one per output row
};

PictureScale pictureScale(const window::PictureLayout& layout);

// Scales the 320 x 200 frame into out, rows of pitchPixels; widened is a
// work buffer (each frame row at the output's width) kept between frames.
void scalePicture(const PictureScale& scale, const std::uint32_t* frame, std::vector<std::uint32_t>& widened, std::uint32_t* out,
                  int pitchPixels);

}  // namespace front::screensaver
