// The picture a front-end draws where it needs one of its own: the 4:3
// picture's smooth step (row_blend) or the monitor's look (crt_look), made on
// the CPU into a texture that the graphics (the window's renderer, the
// page's canvas) stretch nearest-neighbour over the picture's place. Made
// whole, or only the part of it that some of the frame's pixels reach
// (look/changed_tiles says which), with the same pixels either way.
#pragma once

#include <cstdint>
#include <vector>

#include "look/crt_look.h"
#include "look/picture_layout.h"
#include "look/row_blend.h"

namespace look {

struct PictureMaker {
    BlendPlan plan;  // plan.texture: the texture's size
    bool crt = false;
    CrtPlan crtPlan;
    std::vector<std::uint32_t> wide;      // the frame's rows with their columns blended
    std::vector<std::uint32_t> glow;      // --crt: the frame's glow
    std::vector<std::uint32_t> across;    // --crt: the glow blurred across only
    std::vector<std::uint32_t> crtLines;  // --crt: the lines of the part made, at 320 wide, before widening
    // For each of the frame's 320 columns and 200 rows, the texture's
    // columns and lines that it takes a part in (empty: none).
    std::vector<Span> columnReach;
    std::vector<Span> rowReach;
};

// Whether the picture needs a texture of its own: a smooth step, or the monitor's look.
bool needsPictureMaker(const PictureLayout& layout, bool crt);

// With fullWidth the texture is as wide as the picture even where its width
// is a whole multiple of 320 (for a front-end whose graphics repeat nothing).
// The monitor's look is soft across only in a texture as wide as the picture.
PictureMaker pictureMaker(const PictureLayout& layout, bool crt, bool fullWidth = false);

// The 320 x 200 frame (0xAARRGGBB) made into the texture's rows, pitchBytes apart.
void makePicture(PictureMaker& maker, const std::uint32_t* screen, std::uint32_t* texture, int pitchBytes);

// Only the part of the texture inside `part` (texture coordinates; `texture`
// still points at its first pixel), each pixel as makePicture makes it.
void makePicturePart(PictureMaker& maker, const std::uint32_t* screen, const Rect& part, std::uint32_t* texture, int pitchBytes);

}  // namespace look
