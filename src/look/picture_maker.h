// The picture a front-end draws where it needs one of its own: the 4:3
// picture's smooth step (row_blend) or the monitor's look (crt_look), made on
// the CPU into a texture that the graphics (the window's renderer, the
// page's canvas) stretch nearest-neighbour over the picture's place.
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
    std::vector<std::uint32_t> crtLines;  // --crt: the picture's lines at 320 wide, before widening
};

// Whether the picture needs a texture of its own: a smooth step, or the monitor's look.
bool needsPictureMaker(const PictureLayout& layout, bool crt);

PictureMaker pictureMaker(const PictureLayout& layout, bool crt);

// The 320 x 200 frame (0xAARRGGBB) made into the texture's rows, pitchBytes apart.
void makePicture(PictureMaker& maker, const std::uint32_t* screen, std::uint32_t* texture, int pitchBytes);

}  // namespace look
