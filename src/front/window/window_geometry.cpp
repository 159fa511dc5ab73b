#include "front/window/window_geometry.h"

#include <algorithm>
#include <cstdint>

namespace front::window {

namespace {

// The size of the default window, as a multiple of the picture's shape.
constexpr int LARGEST_DEFAULT_MULTIPLE = 3;

// How far two spans overlap, none when they do not.
std::int64_t overlap(int from, int length, int otherFrom, int otherLength)
{
    const std::int64_t start = std::max(from, otherFrom);
    const std::int64_t end = std::min(std::int64_t{from} + length, std::int64_t{otherFrom} + otherLength);
    return std::max<std::int64_t>(0, end - start);
}

// Along one side: moved onto [from, from + length) as far as it fits.
int onto(int at, int size, int from, int length) { return size >= length ? from : std::clamp(at, from, from + length - size); }

}  // namespace

Size firstWindowSize(int scale, bool squarePixels, Size desktop)
{
    const Size shape = pictureShape(squarePixels);
    if (scale <= 0 && (desktop.width <= 0 || desktop.height <= 0)) scale = LARGEST_DEFAULT_MULTIPLE;
    if (scale <= 0) {
        const int fitsWidth = desktop.width * 9 / 10 / shape.width;
        const int fitsHeight = desktop.height * 9 / 10 / shape.height;
        scale = std::clamp(std::min(fitsWidth, fitsHeight), 1, LARGEST_DEFAULT_MULTIPLE);
    }
    return {shape.width * scale, shape.height * scale};
}

std::optional<Point> openingPlace(std::optional<Point> left, Size size, const std::vector<Rect>& displays)
{
    if (displays.empty()) return std::nullopt;
    const Rect* most = nullptr;
    std::int64_t mostArea = 0;
    for (const Rect& display : displays) {
        if (!left) break;
        const std::int64_t area =
            overlap(left->x, size.width, display.x, display.width) * overlap(left->y, size.height, display.y, display.height);
        if (area == std::int64_t{size.width} * size.height) return left;  // wholly on this one
        if (area > mostArea) {
            most = &display;
            mostArea = area;
        }
    }
    if (most) return Point{onto(left->x, size.width, most->x, most->width), onto(left->y, size.height, most->y, most->height)};
    const Rect& first = displays.front();
    return Point{first.x + (first.width - size.width) / 2, first.y + (first.height - size.height) / 2};
}

Point inPlacedTerms(Point reported, Point reportedOncePlaced, Point placed)
{
    return {reported.x - (reportedOncePlaced.x - placed.x), reported.y - (reportedOncePlaced.y - placed.y)};
}

}  // namespace front::window
