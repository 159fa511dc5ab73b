// What changed between two pictures as the viewer sees them: the smallest
// rectangle round every pixel whose colour differs. A palette change that
// recolours pixels counts as a change even where no index changed.
#pragma once

#include <optional>

#include "front/visible_image.h"

namespace record {

struct Rectangle {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

constexpr Rectangle WHOLE_SCREEN{0, 0, pc::SCREEN_WIDTH, pc::SCREEN_HEIGHT};

// Empty when both pictures are the same.
std::optional<Rectangle> changedRectangle(const front::RgbImage& before, const front::RgbImage& after);

}  // namespace record
