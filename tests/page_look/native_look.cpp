// The monitor's look as the window draws it (--crt), for the page's test to
// hold its picture to: reads a 320 x 200 frame (4 bytes a pixel) on standard
// input and writes the picture the look makes of it for a box of WIDTH x
// HEIGHT pixels, its size on the first line ("W H\n"), then its pixels.
// Usage: native_look WIDTH HEIGHT <frame >picture
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "look/picture_layout.h"
#include "look/picture_maker.h"
#include "pc/vga.h"

int main(int argc, char** argv)
{
    const int width = argc == 3 ? std::atoi(argv[1]) : 0, height = argc == 3 ? std::atoi(argv[2]) : 0;
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: native_look WIDTH HEIGHT <frame >picture\n");
        return 2;
    }
    std::vector<std::uint32_t> frame(pc::DISPLAY_BYTES);
    if (std::fread(frame.data(), sizeof(std::uint32_t), frame.size(), stdin) != frame.size()) {
        std::fprintf(stderr, "native_look: the frame is not 320 x 200 pixels of 4 bytes\n");
        return 1;
    }
    look::PictureMaker maker = look::pictureMaker(look::layoutPicture({width, height}, false, false), true);
    const look::Size size = maker.plan.texture;
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
    look::makePicture(maker, frame.data(), picture.data(), size.width * 4);
    std::printf("%d %d\n", size.width, size.height);
    std::fwrite(picture.data(), sizeof(std::uint32_t), picture.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
