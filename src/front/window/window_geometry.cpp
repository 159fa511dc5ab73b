#include "front/window/window_geometry.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <numeric>
#include <string_view>

namespace front::window {

namespace {

// The size of the first window, as a multiple of the picture's shape, where the desktop's size is unknown.
constexpr int UNKNOWN_DESKTOP_MULTIPLE = 3;
constexpr int LARGEST_DESKTOP_SCALE = 8;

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

look::Size firstWindowSize(int scale, bool squarePixels, bool integerScale, look::Size desktop, int desktopScale)
{
    const look::Size shape = look::pictureShape(squarePixels);
    if (scale > 0) return {shape.width * scale * desktopScale, shape.height * scale * desktopScale};
    if (desktop.width <= 0 || desktop.height <= 0) return {shape.width * UNKNOWN_DESKTOP_MULTIPLE, shape.height * UNKNOWN_DESKTOP_MULTIPLE};
    const std::int64_t height = std::int64_t{desktop.height} * 2 / 3;
    const std::int64_t width = std::int64_t{desktop.width} * 9 / 10;
    if (integerScale) {
        const std::int64_t multiple = std::max<std::int64_t>(1, std::min(height / shape.height, width / shape.width));
        return {static_cast<int>(shape.width * multiple), static_cast<int>(shape.height * multiple)};
    }
    // In whole steps of the shape's least whole ratio (4 x 3, or 8 x 5), so
    // that the window is the picture's shape to the pixel.
    const int common = std::gcd(shape.width, shape.height);
    const look::Size step{shape.width / common, shape.height / common};
    const std::int64_t steps = std::max<std::int64_t>(1, std::min(height / step.height, width / step.width));
    return {static_cast<int>(step.width * steps), static_cast<int>(step.height * steps)};
}

int desktopScaleOf(const char* gdkScale)
{
    if (!gdkScale) return 1;
    const std::string_view text(gdkScale);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 1 || value > LARGEST_DESKTOP_SCALE) return 1;
    return value;
}

std::optional<Point> openingPlace(std::optional<Point> left, look::Size size, const std::vector<look::Rect>& displays,
                                  std::optional<look::Rect> whole)
{
    if (displays.empty()) return std::nullopt;
    const look::Rect* most = nullptr;
    std::int64_t mostArea = 0;
    for (const look::Rect& display : displays) {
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
    // On a head the displays leave out, but on the desktop.
    if (left && whole && overlap(left->x, size.width, whole->x, whole->width) == size.width &&
        overlap(left->y, size.height, whole->y, whole->height) == size.height)
        return left;
    const look::Rect& first = displays.front();
    return Point{first.x + (first.width - size.width) / 2, first.y + (first.height - size.height) / 2};
}

Point inPlacedTerms(Point reported, Point reportedOncePlaced, Point placed)
{
    return {reported.x - (reportedOncePlaced.x - placed.x), reported.y - (reportedOncePlaced.y - placed.y)};
}

}  // namespace front::window
