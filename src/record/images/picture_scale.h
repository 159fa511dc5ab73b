// The size and rows of a PNG of the screen. Scale 1 is the 320 x 200 screen
// as it is; scale K >= 2 is K*320 x K*240, the 4:3 picture a monitor
// showed: every pixel K wide and every row repeated as evenly as possible
// (K*240/200 times on average).
#pragma once

#include <cstdint>
#include <vector>

#include "pc/vga.h"

namespace record {

struct PngSize {
    int width = pc::SCREEN_WIDTH;
    int height = pc::SCREEN_HEIGHT;
};

PngSize pngSize(int scale);

// The screen row that output row `row` of a picture `height` rows tall shows.
int sourceRow(int row, int height);

// The palette indices of the whole picture at `scale`, row by row.
std::vector<std::uint8_t> scaledPicture(const pc::Vga& vga, int scale);

}  // namespace record
