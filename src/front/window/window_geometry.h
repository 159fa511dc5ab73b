// The window's own geometry: its first size. Where the picture lands in it,
// and how it is enlarged, is the picture's layout (look/picture_layout),
// shared with the page; the window names it as its own.
#pragma once

#include "look/picture_layout.h"

namespace front::window {

using look::layoutPicture;
using look::letterboxBars;
using look::PictureLayout;
using look::pictureShape;
using look::Rect;
using look::Size;

// The window's first size: scale times the picture's shape, or, for scale 0,
// the largest of 1 to 3 times it that fits within nine tenths of the desktop
// (3 when the desktop's size is unknown).
Size firstWindowSize(int scale, bool squarePixels, Size desktop);

}  // namespace front::window
