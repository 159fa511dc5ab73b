// Indexed PNG pictures of the screen (libpng), with the palette of that
// moment up to the highest entry the picture uses. Scale 1 writes the 320 x 200 screen as it is; scale K >= 2 writes
// K*320 x K*240, the 4:3 picture a monitor showed: every pixel K wide and
// every row repeated as evenly as possible (K*240/200 times on average).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/vga.h"
#include "record/images/picture_scale.h"

namespace record {

// The picture as the bytes of a PNG file; throws std::runtime_error when
// libpng fails.
std::vector<std::uint8_t> pngBytes(const pc::Vga& vga, int scale);

// Writes the picture; throws std::runtime_error naming the file on failure.
void writePng(const std::string& path, const pc::Vga& vga, int scale);

}  // namespace record
