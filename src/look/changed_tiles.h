// What has to be drawn again of a picture: the frame is cut into tiles of
// 16 x 8 pixels, and only the tiles whose pixels differ from the last
// frame's are made again, with what the smooth step and the glow let them
// reach. The moving particles change a few pixels in about a third of the
// tiles, so most of the picture is left as it stands.
#pragma once

#include <cstdint>
#include <vector>

#include "look/picture_layout.h"
#include "look/picture_maker.h"

namespace look {

constexpr int TILE_WIDTH = 16;
constexpr int TILE_HEIGHT = 8;

// The tiles of the 320 x 200 frame (0xAARRGGBB) that differ from the last
// one's, as rectangles in the frame: neighbours in a row of tiles joined,
// and a run joined with the run above it where both span the same columns.
std::vector<Rect> changedTiles(const std::uint32_t* last, const std::uint32_t* frame);

// The part of the maker's texture that the pixels of a part of the frame
// take a part in; of no size when they take part in nothing.
Rect textureReach(const PictureMaker& maker, const Rect& framePart);

}  // namespace look
