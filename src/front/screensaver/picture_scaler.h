// The 320 x 200 frame scaled in software to its place in a window, by the
// window's own rule and code (look/row_blend): enlarged as if by whole multiples
// with nearest-neighbour, then one smooth step to the exact size. The window
// lets its graphics repeat whole columns; an XImage has none, so here the
// picture is blended at its full width. Pixels are 0xAARRGGBB.
#pragma once

#include <cstdint>
#include <vector>

#include "look/picture_layout.h"
#include "look/picture_maker.h"
#include "look/row_blend.h"

namespace front::screensaver {

// The window's blend plan for the layout, as wide as the picture.
look::BlendPlan fullSizeBlend(const look::PictureLayout& layout);

// Scales the 320 x 200 frame into out, rows of pitchPixels; wide is a work
// buffer (each frame row at the picture's width) kept between frames.
void scalePicture(const look::BlendPlan& plan, const std::uint32_t* frame, std::vector<std::uint32_t>& wide, std::uint32_t* out,
                  int pitchPixels);

}  // namespace front::screensaver
