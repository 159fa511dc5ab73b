/*
 * Lays the picture out in the screen-sized middle of a window and cuts rectangles down to what X's
 * 16-bit requests can carry.
 */
#include "front/screensaver/picture_place.h"

#include <algorithm>

namespace front::screensaver {

look::PictureLayout placePicture(look::Size window, look::Size screen, bool wholeMultiples, bool squarePixels)
{
    const look::Size shown{screen.width > 0 ? std::min(window.width, screen.width) : window.width,
                           screen.height > 0 ? std::min(window.height, screen.height) : window.height};
    look::PictureLayout layout = look::layoutPicture(shown, wholeMultiples, squarePixels);
    // The layout so far is relative to the shown part; half the leftover turns it into window
    // coordinates, so a 5000-wide window on a 1920-wide screen adds 1540.
    layout.picture.x += (window.width - shown.width) / 2;
    layout.picture.y += (window.height - shown.height) / 2;
    return layout;
}

std::optional<look::Rect> drawablePart(const look::Rect& rect)
{
    constexpr int LARGEST_POSITION = 32767, LARGEST_SIZE = 65535;
    if (rect.x > LARGEST_POSITION || rect.y > LARGEST_POSITION) return std::nullopt;
    return look::Rect{rect.x, rect.y, std::min(rect.width, LARGEST_SIZE), std::min(rect.height, LARGEST_SIZE)};
}

}  // namespace front::screensaver
