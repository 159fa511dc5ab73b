// The monitor's look for the page (look.js and its .wasm), loaded only when a
// visitor asks for it (?crt=1, the CRT button): the window's own code for
// the look, drawn from the frame the page shows into as many pixels as the
// picture's box has, for the canvas to show pixel for pixel. The frame
// comes as the page draws it: a 32-bit word a pixel, R G B A in memory order
// (the looks treat the three channels alike).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <vector>

#include "look/picture_maker.h"
#include "pc/vga.h"

namespace {

std::vector<std::uint32_t> frame(pc::DISPLAY_BYTES);  // the frame to draw, filled by the page
look::PictureMaker maker;
std::vector<std::uint32_t> picture;  // the frame in the look, plan.texture in size

}  // namespace

extern "C" {

// Where the page puts the 320 x 200 frame.
EMSCRIPTEN_KEEPALIVE std::uint32_t* verluhe_look_frame() { return frame.data(); }

// Plans the look for a box of width x height device pixels (4:3, which the
// picture fills); its picture is then verluhe_look_width() x verluhe_look_height().
EMSCRIPTEN_KEEPALIVE void verluhe_look_plan(int width, int height)
{
    maker = look::pictureMaker(look::layoutPicture({width, height}, false, false), true);
    const look::Size size = maker.plan.texture;
    picture.assign(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), 0);
}

EMSCRIPTEN_KEEPALIVE int verluhe_look_width() { return maker.plan.texture.width; }
EMSCRIPTEN_KEEPALIVE int verluhe_look_height() { return maker.plan.texture.height; }

// The frame in the look; returns where its pixels are (RGBA, a row after another).
EMSCRIPTEN_KEEPALIVE const std::uint32_t* verluhe_look_draw()
{
    look::makePicture(maker, frame.data(), picture.data(), maker.plan.texture.width * 4);
    return picture.data();
}

}  // extern "C"
