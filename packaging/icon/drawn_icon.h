// The program's icon, one drawing at every size: a bold V in the pale blue of
// the banner's dots, on a rounded square of the backdrop's blue that darkens
// toward the top, inside a ring of mid blue that stands out on light and on
// dark panels alike. It is drawn afresh for each size, not scaled from
// another: up to 32 pixels the ring is one whole pixel wide, so that it
// stays sharp where a scaled ring would blur into the panel. The same
// shapes make the scalable icon (SVG).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace icon {

// The largest side whose ring is one whole pixel; larger sides have the
// scalable icon's ring, a twentieth of the side.
constexpr int LARGEST_PIXEL_RING_SIDE = 32;

// side x side pixels, RGBA, rows from the top, the corners transparent.
std::vector<std::uint8_t> drawnIconPixels(int side);

// The same drawing as an SVG document.
std::string drawnIconSvg();

}  // namespace icon
