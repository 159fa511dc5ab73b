// The look of the page's picture: the exact 320 x 200 frame, which the
// canvas enlarges crisply, or the monitor's look (?crt=1, the CRT button),
// drawn for the real pixels of the picture's box. The look is only what the
// visitor sees: frame logs, links, GIFs and pictures keep the exact frame.
#pragma once

#include <cstdint>
#include <vector>

#include "look/picture_maker.h"

namespace web {

struct PageLook {
    bool crt = false;
    look::Size box;  // the picture's box in device pixels (0 x 0 until the page tells it)
};

// The pixels for the canvas and their size.
struct CanvasPicture {
    const std::uint32_t* pixels = nullptr;
    look::Size size;
};

// Makes the canvas's picture of each frame, keeping its plan while the look stays.
class PagePicture {
public:
    // `frame`: the 320 x 200 frame, a word a pixel. With the look off (or no
    // box yet) that frame itself, else the monitor's look for the box.
    CanvasPicture draw(const std::vector<std::uint32_t>& frame, const PageLook& chosen);

private:
    look::Size madeBox_;  // the box maker_ was planned for
    look::PictureMaker maker_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace web
