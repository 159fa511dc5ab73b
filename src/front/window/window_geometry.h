// The window's own geometry: its first size. Where the picture lands in it,
// and how it is enlarged, is the picture's layout (look/picture_layout),
// shared with the page; the window names it as its own.
#pragma once

#include <optional>
#include <vector>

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

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Where a window of this size opens, given the place it was left at: there
// when it lies wholly on one of the displays; when it lies partly off them
// all, moved the least way to lie wholly on the display it overlaps most (its
// top-left corner on that display's, where it is larger); centred on the
// first display when it lies on none, or no place was left. None when there
// are no displays to place it on: then the desktop places it.
std::optional<Point> openingPlace(std::optional<Point> left, Size size, const std::vector<Rect>& displays);

// A place the desktop reports in the terms the window was placed in. Under
// a window manager that frames windows, a window placed at one point is
// reported where its inside is, below its title bar and right of its border;
// the difference seen once it was placed is the frame's, and is taken off.
Point inPlacedTerms(Point reported, Point reportedOncePlaced, Point placed);

}  // namespace front::window
