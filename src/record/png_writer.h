// Indexed PNG pictures of the screen (libpng), with the palette of that
// moment. Scale 1 writes the 320 x 200 screen as it is; scale K >= 2 writes
// K*320 x K*240, the 4:3 picture a monitor showed: every pixel K wide and
// every row repeated as evenly as possible (K*240/200 times on average).
#pragma once

#include <string>

#include "pc/vga.h"

namespace record {

struct PngSize {
    int width = pc::SCREEN_WIDTH;
    int height = pc::SCREEN_HEIGHT;
};

PngSize pngSize(int scale);

// The screen row that output row `row` of a picture `height` rows tall shows.
int sourceRow(int row, int height);

// Writes the picture; throws std::runtime_error naming the file on failure.
void writePng(const std::string& path, const pc::Vga& vga, int scale);

}  // namespace record
