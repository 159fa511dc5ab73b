// Where the 320 x 200 picture lands in a window or a page's box: shown at 4:3 (or with
// square pixels), centred and letterboxed, enlarged first by whole multiples
// with nearest-neighbour and then by one smooth fractional step. Pure
// arithmetic on sizes in real output pixels, so HiDPI needs nothing special.
#pragma once

#include <vector>

namespace look {

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct PictureLayout {
    Rect picture;       // where the picture lands, in output pixels
    int prescaleX = 1;  // whole multiples of the 320 x 200 frame, nearest-neighbour
    int prescaleY = 1;
    bool smoothStep = false;  // the prescaled frame still needs a fractional stretch
    friend bool operator==(const PictureLayout&, const PictureLayout&) = default;
};

// The picture's shape at scale 1: 320 x 240 (4:3), or 320 x 200 with square pixels.
Size pictureShape(bool squarePixels);

// The layout in an output of the given size. With wholeMultiples the picture
// is N times its shape for the largest N that fits (unless not even one fits).
PictureLayout layoutPicture(Size output, bool wholeMultiples, bool squarePixels);

// The black bars around the picture: the parts of the output it leaves
// uncovered, at most four, none of them empty.
std::vector<Rect> letterboxBars(Size output, const Rect& picture);

}  // namespace look
