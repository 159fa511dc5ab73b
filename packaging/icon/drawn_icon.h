// The icon drawn for the smallest sizes, where the banner's dots would blur
// into a dark smudge: a bold V in the pale blue of the dots, on a rounded
// square of the backdrop's blue that darkens toward the top, inside a ring of
// mid blue that stands out on light and on dark panels alike. The same
// shapes make the scalable icon (SVG).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace icon {

// The largest side drawn; larger icons are taken from the banner.
constexpr int LARGEST_DRAWN_SIDE = 32;

// side x side pixels, RGBA, rows from the top, the corners transparent.
std::vector<std::uint8_t> drawnIconPixels(int side);

// The same drawing as an SVG document.
std::string drawnIconSvg();

}  // namespace icon
