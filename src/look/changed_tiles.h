// What has to be drawn again of a picture: the frame is cut into tiles of
// 16 x 8 pixels, and only what changed in them since the last frame is made
// again, with what the smooth step and the glow let it reach. The moving particles change a few pixels in about a third of the
// tiles, so most of the picture is left as it stands.
#pragma once

#include <cstdint>
#include <vector>

#include "look/picture_layout.h"
#include "look/picture_maker.h"

namespace look {

constexpr int TILE_WIDTH = 16;
constexpr int TILE_HEIGHT = 8;

// What looks different in the 320 x 200 frame (display memory, a palette
// index per pixel) from the last one, tile by tile, as rectangles in the
// frame: the part of each tile that changed, joined with the changed
// tiles beside it in the same row of tiles. A pixel looks different where
// its index differs, or where its index's colour changed (changedColours:
// 256 flags, or none when no colour changed).
std::vector<Rect> changedTiles(const std::uint8_t* last, const std::uint8_t* frame, const bool* changedColours);

// The same found finer, for making again no more than has to be: the
// changed part of each half of a tile (8 x 8 pixels), none joined, row of
// tiles after row of tiles, left to right.
std::vector<Rect> changedHalfTiles(const std::uint8_t* last, const std::uint8_t* frame, const bool* changedColours);

// changedHalfTiles' parts joined as changedTiles joins them: fewer parts
// to send, each covering what changed in a run of tiles side by side.
std::vector<Rect> joinedTiles(const std::vector<Rect>& halfTiles);

// The part of the maker's texture that the pixels of a part of the frame
// take a part in; of no size when they take part in nothing.
Rect textureReach(const PictureMaker& maker, const Rect& framePart);

// The parts of the texture to make again for these parts of the frame (as
// changedHalfTiles gives them): each one's reach, and a reach joined with
// the one before it (its neighbour, or the last of a run of them) when the
// box around the two holds no more pixels than the two: what the glow
// spreads over both is made once.
std::vector<Rect> partsToMake(const PictureMaker& maker, const std::vector<Rect>& frameParts);

}  // namespace look
