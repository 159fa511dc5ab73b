// The window's own geometry: its first size, the desktop's scale and where
// it opens. Where the picture lands in it, and how it is enlarged, is the
// picture's layout (look/picture_layout), shared with the screensavers and
// the page.
#pragma once

#include <optional>
#include <vector>

#include "look/picture_layout.h"

namespace front::window {

// The window's first size. For scale N, N times the picture's shape in the
// desktop's units, each `desktopScale` pixels where the desktop scales and
// SDL does not (X11). For scale 0, about two thirds of the desktop's height
// (in whole steps of the picture's shape, as 4 x 3), no wider than nine
// tenths of it; with integerScale the largest whole multiple of the shape
// within that, and at least the shape itself. 3 times the shape when the
// desktop's size is unknown.
look::Size firstWindowSize(int scale, bool squarePixels, bool integerScale, look::Size desktop, int desktopScale = 1);

// The desktop's scale as GDK_SCALE gives it (a whole number from 1 to 8, as
// GTK takes it); 1 when it is not set or not such a number.
int desktopScaleOf(const char* gdkScale);

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Where a window of this size opens, given the place it was left at: there
// when it lies wholly on one of the displays; when it lies partly off them
// all, moved the least way to lie wholly on the display it overlaps most (its
// top-left corner on that display's, where it is larger); centred on the
// first display when it lies on none, or no place was left. A place on none
// of the displays that lies wholly inside `whole` (every head of the desktop
// together, as X11's root window, where SDL may list fewer) stays. None when
// there are no displays to place it on: then the desktop places it. Under a
// window manager the size to give is the window's with its frame, and the
// place is the frame's.
std::optional<Point> openingPlace(std::optional<Point> left, look::Size size, const std::vector<look::Rect>& displays,
                                  std::optional<look::Rect> whole = std::nullopt);

// A place the desktop reports in the terms the window was placed in. Under
// a window manager that frames windows, a window placed at one point is
// reported where its inside is, below its title bar and right of its border;
// the difference seen once it was placed is the frame's, and is taken off.
Point inPlacedTerms(Point reported, Point reportedOncePlaced, Point placed);

}  // namespace front::window
