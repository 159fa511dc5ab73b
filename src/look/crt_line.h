// One line of the monitor's look as drawCrt draws it, in the plain loop and
// in the vector code written for the processors that have it (AVX2 on
// x86-64, NEON on ARM). Every path does the same whole-number arithmetic, so
// the pixels are the same on each: for each channel the light of the
// line's row (or rows) from its table, plus the glow's share, plus a half,
// in 256ths of a level, and at most a whole level.
#pragma once

#include <cstddef>
#include <cstdint>

#include "look/crt_look.h"

namespace look {

struct CrtLineSources {
    const std::uint32_t* first = nullptr;   // the screen row the line covers, or the first of two
    const std::uint32_t* second = nullptr;  // the second of two (unused where the line covers one)
    const std::uint32_t* glowFirst = nullptr;
    const std::uint32_t* glowSecond = nullptr;
    const std::uint16_t* firstLight = nullptr;  // 256 entries each, and one more readable after them
    const std::uint16_t* secondLight = nullptr;
    const std::uint16_t* glowShare = nullptr;
    int glowWeight = 0;  // the second glow row's share, in 256ths
    bool twoRows = false;
};

// An intensity's glow share (CrtPlan::glowShare) worked out: the intensity
// times a fifth of 256, rounded, which never falls on a half. The vector
// code takes it so, where a table would need a look-up per channel.
constexpr unsigned glowShareOf(unsigned v) { return 51 * v + (((2 * v + 5) * 6554) >> 16); }

// What line y of the plan draws from, of rows and glow `width` pixels wide.
// Not inline: the NEON code, compiled for a processor of its own, takes it
// as the plain code does, and may leave no copy of its own for the plain code.
CrtLineSources crtLineSources(const CrtPlan& plan, const std::uint32_t* rows, const std::uint32_t* glow, std::size_t width, int y);

// The lines of drawCrt, each path's: the pixels of each line from column
// columns.begin up to, not including, columns.end, into `out` (the first
// line's), pitchBytes apart.
struct CrtLinesJob {
    const CrtPlan* plan = nullptr;
    const std::uint32_t* rows = nullptr;
    const std::uint32_t* glow = nullptr;
    std::size_t width = 0;
    unsigned char* out = nullptr;
    int pitchBytes = 0;
    Span lines;
    Span columns;
};
void drawCrtLinesPlain(const CrtLinesJob& job);
void drawCrtLinesAvx2(const CrtLinesJob& job);
void drawCrtLinesNeon(const CrtLinesJob& job);

// One line of the plain loop (the vector code's too, for a few pixels).
void drawCrtLinePlain(const CrtLineSources& line, std::uint32_t* pixels, std::size_t left, std::size_t right);

}  // namespace look
