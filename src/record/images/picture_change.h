// What changed between two pictures as the viewer sees them: the smallest
// rectangle round every pixel whose colour differs. A palette change that
// recolours pixels counts as a change even where no index changed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "pc/vga.h"

namespace record {

// The picture the viewer sees, one packed colour (6-bit red, green, blue)
// per pixel in offset order: two pixels look the same exactly when their
// values are equal.
using ColourPicture = std::array<std::uint32_t, pc::DISPLAY_BYTES>;

void colourPicture(const pc::Vga& vga, ColourPicture& picture);

struct Rectangle {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

constexpr Rectangle WHOLE_SCREEN{0, 0, pc::SCREEN_WIDTH, pc::SCREEN_HEIGHT};

// Empty when both pictures are the same.
std::optional<Rectangle> changedRectangle(const ColourPicture& before, const ColourPicture& after);

}  // namespace record
