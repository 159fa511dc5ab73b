// Makes COUNT whole pictures for a 1920 x 1080 screen (1440 x 1080, as wide
// as the picture) of a frame of many colours, plain or with the monitor's
// look: run under an instruction counter twice, for two counts, it gives
// the instructions of a picture (bench/arm_instructions.sh).
// Usage: whole_pictures plain|crt COUNT
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "look/picture_maker.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: whole_pictures plain|crt COUNT\n");
        return 2;
    }
    const bool crt = std::strcmp(argv[1], "crt") == 0;
    const int count = std::atoi(argv[2]);
    const look::PictureLayout layout = look::layoutPicture({1920, 1080}, false, false);
    look::PictureMaker maker = look::pictureMaker(layout, crt, true);
    const look::Size texture = maker.plan.texture;
    std::vector<std::uint32_t> frame(320 * 200),
        picture(static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height));
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = 0xFF000000u | static_cast<std::uint32_t>(((i * 2654435761u) >> 8) & 0xFFFFFFu);
    for (int i = 0; i < count; ++i) look::makePicture(maker, frame.data(), picture.data(), texture.width * 4);
    std::printf("%dx%d %08x\n", texture.width, texture.height, picture[12345]);
}
