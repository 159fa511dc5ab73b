// The smooth fractional step of the 4:3 picture done on the CPU, so that the
// graphics need only one nearest-neighbour stretch. The 320 x 200 frame is
// enlarged as if by whole multiples first (nearest-neighbour) and then
// smoothly to the picture's size, exactly as a linear filter would: each row
// of the picture is a blend of at most two screen rows, each column of at
// most two screen columns. The result is a texture as tall as the picture;
// it is 320 wide when the picture's width is a whole multiple of 320 (the
// graphics then repeat every column the same number of times), else as wide
// as the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "look/picture_layout.h"

namespace look {

// One line of the result: the two source lines it blends, and the second
// one's share in 256ths (0: a plain copy of the first).
struct BlendTap {
    int first = 0;
    int second = 0;
    int weight = 0;
    friend bool operator==(const BlendTap&, const BlendTap&) = default;
};

// Lines or columns from begin up to, not including, end.
struct Span {
    int begin = 0;
    int end = 0;
    bool empty() const { return end <= begin; }
    friend bool operator==(const Span&, const Span&) = default;
};

struct BlendPlan {
    Size texture;                   // the blended texture's size
    std::vector<BlendTap> columns;  // one per texture column; empty when 320 wide
    std::vector<BlendTap> rows;     // one per texture row
};

// The taps of a linear stretch of `screen` lines, each first repeated
// `multiple` times, to `lines` lines, sampled at the lines' centres.
std::vector<BlendTap> linearTaps(int screen, int multiple, int lines);

BlendPlan planBlend(const PictureLayout& layout);

// `count` rows of 320 pixels (0xAARRGGBB) with their columns blended into
// rows of plan.texture.width, pitchBytes apart; only the given columns of
// them, when told, into rows that begin at column wideFirst (0: rows as
// wide as the texture's).
void blendColumns(const BlendPlan& plan, const std::uint32_t* rows, int count, std::uint32_t* wide, int pitchBytes);
void blendColumns(const BlendPlan& plan, const std::uint32_t* rows, int count, std::uint32_t* wide, int pitchBytes, Span columns,
                  int wideFirst = 0);

// The 200 rows of `source` (plan.texture.width each) blended into the
// texture's rows, pitchBytes apart; only the given lines and columns of the
// texture, when told (`texture` still points at its first line).
void blendRows(const BlendPlan& plan, const std::uint32_t* source, std::uint32_t* texture, int pitchBytes);
void blendRows(const BlendPlan& plan, const std::uint32_t* source, std::uint32_t* texture, int pitchBytes, Span lines, Span columns);

// Rows with their columns blended, held apart from the texture: the
// pixels of row firstRow and column firstColumn first, pitchPixels apart.
struct BlendSource {
    const std::uint32_t* pixels = nullptr;
    int pitchPixels = 0;
    int firstRow = 0;
    int firstColumn = 0;
};

// blendRows from rows held apart: source holds every row the lines' taps
// take and every one of the columns.
void blendRowsOf(const BlendPlan& plan, const BlendSource& source, std::uint32_t* texture, int pitchBytes, Span lines, Span columns);

// One pixel blended from two, the second's share in 256ths.
inline std::uint32_t blendPixel(std::uint32_t a, std::uint32_t b, int weight)
{
    const std::uint32_t w = static_cast<std::uint32_t>(weight), v = 256 - w;
    const std::uint32_t redBlue = (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8) & 0x00FF00FFu;
    const std::uint32_t green = (((a & 0x0000FF00u) * v + (b & 0x0000FF00u) * w + 0x00008000u) >> 8) & 0x0000FF00u;
    return 0xFF000000u | redBlue | green;
}

}  // namespace look
