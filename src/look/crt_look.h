// The look of a VGA monitor of the time (--crt). The card sent its 200-line
// graphics twice over: each screen row reached the monitor as two thin
// scanlines of its 400 at 31.5 kHz, with a fine dark gap after each, the
// line wider the brighter the colour (a bright beam spreads and fills the
// gap); the analogue picture was slightly soft across, and the phosphor
// glowed a little around what was lit. Every colour keeps its average:
// what the gaps lose, the lines and the glow gain. Drawn on the CPU into
// the picture's texture, as tall and as wide as the picture; the frame,
// frame logs, recordings and screenshots stay the exact picture.
//
// The beam's light across one scanline, at distance d from its centre (in
// scanlines), for an intensity v from 0 to 1:
//     min(1, gain(v) * exp(-d^2 / (2 sigma(v)^2))),  sigma(v) = 0.22 + 0.12 v,
// with gain(v) such that its average over the scanline is v. Each line of
// the picture shows the beam's light averaged over the part of the
// scanlines it covers, times 0.8, plus 0.2 times the glow: the frame
// blurred by [1 2 1] / 4 across and down, stretched as the plain picture is.
// A picture of fewer than two lines for each scanline cannot show them
// without beating against its own lines: there each line shows the rows'
// average light over a stretch of the rows about half a row tall, so that
// every row gives the picture the same light. Across, each pixel's edges
// are softened over 0.6 of a screen column, where the picture is drawn at
// its full width.
#pragma once

#include <cstdint>
#include <vector>

#include "look/loop_code.h"
#include "look/row_blend.h"

namespace look {

constexpr double CRT_GLOW = 0.2;  // the glow's share of the light

// The scanlines the monitor drew of the 200 screen rows, two of each.
constexpr int CRT_SCANLINES = 400;

// The fewest picture lines that show the scanlines: two lines for each.
constexpr int CRT_LEAST_LINES = 2 * CRT_SCANLINES;

// How far into a screen column its edge is softened, on either side (in columns).
constexpr double CRT_SOFT_EDGE = 0.3;

// One line of the picture: the screen rows it covers (the second only
// where it covers two), the tables of its light for each of those rows'
// 256 intensities, and where the glow is taken from.
struct CrtLine {
    int first = 0;
    int second = 0;
    int firstTable = 0;  // offsets into CrtPlan::tables
    int secondTable = 0;
    BlendTap glow;
};

struct CrtPlan {
    std::vector<CrtLine> lines;            // one per line of the picture
    std::vector<std::uint16_t> tables;     // 256 each: the light in 256ths of a level, times 1 - CRT_GLOW; one more after the last
    std::vector<std::uint16_t> glowShare;  // 256: an intensity's glow, in 256ths of a level
};

// For a picture this many lines tall.
CrtPlan planCrt(int lines);

// The picture's columns, `width` of them, each blended from the one or two
// screen columns under it with their edges softened.
std::vector<BlendTap> crtColumns(int width);

// The beam's light, from 0 to 1, averaged over the part of a scanline from
// `from` to `to` (in scanlines from its top, 0 to 1), for intensity v (0 to 255).
double beamLight(int v, double from, double to);

// The glow of the 200 rows of `rows` (width pixels each): blurred [1 2 1] / 4
// across and down; `across` holds the first blur, kept between frames. Only
// the given rows and columns of the glow, when told.
void blurForGlow(const std::uint32_t* rows, int width, std::vector<std::uint32_t>& glow, std::vector<std::uint32_t>& across);
void blurForGlow(const std::uint32_t* rows, int width, std::vector<std::uint32_t>& glow, std::vector<std::uint32_t>& across, Span glowRows,
                 Span columns);

// The 200 rows of `rows` and their glow (width pixels each) drawn as the
// monitor shows them into the texture's lines, pitchBytes apart; only the
// given lines and columns, when told (`texture` then points at line
// textureFirst: its first, or the first of a part held apart). `code`: the
// vector code where the processor has some, or the plain loop.
void drawCrt(const CrtPlan& plan, const std::uint32_t* rows, const std::uint32_t* glow, int width, std::uint32_t* texture, int pitchBytes);
void drawCrt(const CrtPlan& plan, const std::uint32_t* rows, const std::uint32_t* glow, int width, std::uint32_t* texture, int pitchBytes,
             Span lines, Span columns, int textureFirst = 0, LoopCode code = LoopCode::fastest);

}  // namespace look
