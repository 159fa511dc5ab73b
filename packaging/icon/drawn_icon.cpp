/*
 * Draws one icon in two ways from the same constants, given as fractions of the side. The pixel
 * version tests sample points in each pixel against the rounded square, the ring, the V and the
 * vertical blend behind them, then averages the hits into RGBA. The SVG version multiplies the
 * same fractions by its own side and leaves the drawing to the viewer. A change to a shape
 * constant therefore reaches both, while a change to the geometry functions reaches the pixels
 * alone.
 */
#include "drawn_icon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace icon {

namespace {

// The drawing on a square of side 1, y downwards.
constexpr double CORNER_RADIUS = 0.22;
constexpr double RING_WIDTH_PIXELS = 1.0;  // in the pixels of the small sizes
constexpr double RING_WIDTH_SVG = 0.05;    // of the side, for the larger sizes and the scalable icon
// The V: two strokes with round ends, from its top corners to its point.
constexpr double V_LEFT = 0.25, V_RIGHT = 0.75, V_TOP = 0.24, V_POINT_X = 0.5, V_POINT_Y = 0.78;
// Half the stroke's thickness, as a distance from its centre line; the SVG doubles it for its
// stroke width.
constexpr double V_HALF_WIDTH = 0.088;
constexpr int SAMPLES = 8;  // across and down in each pixel

struct Colour {
    double red, green, blue;
};
constexpr Colour RING = {90, 110, 255};
constexpr Colour BACKDROP_TOP = {0, 0, 20};
constexpr Colour BACKDROP_BOTTOM = {0, 0, 150};  // the backdrop's bottom row, blue 37 of 63
constexpr Colour GLYPH = {222, 226, 255};

// How far a point lies inside the rounded square (negative: outside).
double insideSquare(double x, double y)
{
    // How far the point lies past the straight part of the side, which ends 0.5 - 0.22 = 0.28 from
    // the centre.
    const double dx = std::max(std::abs(x - 0.5) - (0.5 - CORNER_RADIUS), 0.0);
    const double dy = std::max(std::abs(y - 0.5) - (0.5 - CORNER_RADIUS), 0.0);
    // Past it on both axes the corner's arc decides: (0.02, 0.02) gives dx = dy = 0.20, so 0.22 -
    // 0.283 = -0.063, outside.
    if (dx > 0 && dy > 0) return CORNER_RADIUS - std::hypot(dx, dy);
    return std::min(0.5 - std::abs(x - 0.5), 0.5 - std::abs(y - 0.5));
}

double distanceToStroke(double x, double y, double x0, double y0, double x1, double y1)
{
    // Projects the point on the segment; clamping to 0..1 measures from the nearer end beyond it,
    // which rounds the ends. The two ends must differ, or this divides by zero.
    const double along =
        std::clamp(((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / ((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)), 0.0, 1.0);
    return std::hypot(x - (x0 + along * (x1 - x0)), y - (y0 + along * (y1 - y0)));
}

bool onGlyph(double x, double y)
{
    return distanceToStroke(x, y, V_LEFT, V_TOP, V_POINT_X, V_POINT_Y) <= V_HALF_WIDTH ||
           distanceToStroke(x, y, V_RIGHT, V_TOP, V_POINT_X, V_POINT_Y) <= V_HALF_WIDTH;
}

Colour backdrop(double y)
{
    return {BACKDROP_TOP.red + (BACKDROP_BOTTOM.red - BACKDROP_TOP.red) * y,
            BACKDROP_TOP.green + (BACKDROP_BOTTOM.green - BACKDROP_TOP.green) * y,
            BACKDROP_TOP.blue + (BACKDROP_BOTTOM.blue - BACKDROP_TOP.blue) * y};
}

// Rounds before clamping, so the cast to a byte cannot wrap.
std::uint8_t channel(double value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

std::string hex(const Colour& colour)
{
    // Exactly "#", six digits and the terminating null; channel() keeps each part to two digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(colour.red), channel(colour.green), channel(colour.blue));
    return text;
}

}  // namespace

std::vector<std::uint8_t> drawnIconPixels(int side)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 4);
    // A fraction of the side in both cases, to compare with insideSquare(): 1/16 = 0.0625 at 16
    // pixels, 0.05 (2.4 pixels) at 48.
    const double ring = side <= LARGEST_PIXEL_RING_SIDE ? RING_WIDTH_PIXELS / side : RING_WIDTH_SVG;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            double red = 0, green = 0, blue = 0, covered = 0;
            for (int sy = 0; sy < SAMPLES; ++sy) {
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    const double px = (x + (sx + 0.5) / SAMPLES) / side, py = (y + (sy + 0.5) / SAMPLES) / side;
                    const double inside = insideSquare(px, py);
                    if (inside < 0) continue;
                    // The ring goes over the V, and the V over the backdrop; at 7 pixels or less
                    // the ring is wider than the 0.132 left below the V's point.
                    const Colour colour = inside < ring ? RING : onGlyph(px, py) ? GLYPH : backdrop(py);
                    red += colour.red;
                    green += colour.green;
                    blue += colour.blue;
                    ++covered;
                }
            }
            // A pixel with no covered sample keeps the vector's zeros, transparent black.
            std::uint8_t* pixel = pixels.data() + (static_cast<std::size_t>(y) * side + x) * 4;
            // Colours averaged over the covered samples, as unpremultiplied RGBA keeps them.
            if (covered > 0) {
                pixel[0] = channel(red / covered);
                pixel[1] = channel(green / covered);
                pixel[2] = channel(blue / covered);
            }
            // Coverage becomes alpha: 32 of 64 samples give 127.5, rounded to 128.
            pixel[3] = channel(255.0 * covered / (SAMPLES * SAMPLES));
        }
    }
    return pixels;
}

std::string drawnIconSvg()
{
    // On a side of 64; the ring is a stroke along the square's edge, inside it.
    constexpr double SIDE = 64;
    // A stroke is centred on its path, so the rectangle is inset by half of 3.2: it runs from 1.6
    // to 62.4, and its corner radius shrinks by 1.6 too, which puts the outer edge at 0 and 64.
    const double ring = RING_WIDTH_SVG * SIDE, half = ring / 2;
    char text[2048];
    // The arguments must follow the order of the placeholders; the strings from hex() live until
    // this call ends.
    std::snprintf(text, sizeof text,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" viewBox=\"0 0 %g %g\">\n"
                  "  <title>Verluhe 1995</title>\n"
                  "  <defs>\n"
                  "    <linearGradient id=\"backdrop\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
                  "      <stop offset=\"0\" stop-color=\"%s\"/>\n"
                  "      <stop offset=\"1\" stop-color=\"%s\"/>\n"
                  "    </linearGradient>\n"
                  "  </defs>\n"
                  "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"url(#backdrop)\" stroke=\"%s\" "
                  "stroke-width=\"%g\"/>\n"
                  "  <path d=\"M%g %g L%g %g L%g %g\" fill=\"none\" stroke=\"%s\" stroke-width=\"%g\" stroke-linecap=\"round\" "
                  "stroke-linejoin=\"round\"/>\n"
                  "</svg>\n",
                  SIDE, SIDE, SIDE, SIDE, hex(BACKDROP_TOP).c_str(), hex(BACKDROP_BOTTOM).c_str(), half, half, SIDE - ring, SIDE - ring,
                  CORNER_RADIUS * SIDE - half, hex(RING).c_str(), ring, V_LEFT * SIDE, V_TOP * SIDE, V_POINT_X * SIDE, V_POINT_Y * SIDE,
                  V_RIGHT * SIDE, V_TOP * SIDE, hex(GLYPH).c_str(), 2 * V_HALF_WIDTH * SIDE);
    return text;
}

}  // namespace icon
