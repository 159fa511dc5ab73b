// Where the picture lands in a window that another program owns. The
// window's rule (look/picture_layout) is applied to the part of the window
// that is at most as large as the window's screen, centred in it; the rest
// of the window is letterbox. A window may be far larger than any screen
// (32767 x 32767 is a valid X window): a picture at its full size would
// take gigabytes to draw what no one can see.
#pragma once

#include <optional>

#include "look/picture_layout.h"

namespace front::screensaver {

// The layout in a window of the given size on a screen of the given size;
// a screen size of 0 bounds nothing in that direction.
look::PictureLayout placePicture(look::Size window, look::Size screen, bool wholeMultiples, bool squarePixels);

// The part of a rectangle that X's drawing requests can name: they place
// with 16-bit signed coordinates and 16-bit sizes. Nothing when none of
// it can be named (it lies beyond 32767, further out than any screen).
std::optional<look::Rect> drawablePart(const look::Rect& rect);

}  // namespace front::screensaver
