#include "front/screensaver/picture_scaler.h"

#include "pc/vga.h"

namespace front::screensaver {

look::BlendPlan fullSizeBlend(const look::PictureLayout& layout)
{
    look::BlendPlan plan;
    plan.texture = {layout.picture.width, layout.picture.height};
    plan.columns = look::linearTaps(pc::SCREEN_WIDTH, layout.prescaleX, layout.picture.width);
    plan.rows = look::linearTaps(pc::SCREEN_HEIGHT, layout.prescaleY, layout.picture.height);
    return plan;
}

void scalePicture(const look::BlendPlan& plan, const std::uint32_t* frame, std::vector<std::uint32_t>& wide, std::uint32_t* out,
                  int pitchPixels)
{
    const int width = plan.texture.width;
    wide.resize(static_cast<std::size_t>(width) * pc::SCREEN_HEIGHT);
    look::blendColumns(plan, frame, pc::SCREEN_HEIGHT, wide.data(), width * 4);
    look::blendRows(plan, wide.data(), out, pitchPixels * 4);
}

void drawCrtPicture(look::PictureMaker& maker, const std::uint32_t* frame, std::vector<std::uint32_t>& work, std::uint32_t* out,
                    int pitchPixels, int pictureWidth)
{
    const look::Size texture = maker.plan.texture;
    work.resize(static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height));
    look::makePicture(maker, frame, work.data(), texture.width * 4);
    const int multiple = pictureWidth / texture.width;  // the texture is 320 wide or the picture's width
    for (int y = 0; y < texture.height; ++y) {
        const std::uint32_t* line = work.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.width);
        std::uint32_t* row = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitchPixels);
        for (int x = 0; x < texture.width; ++x) {
            for (int k = 0; k < multiple; ++k) *row++ = line[x];
        }
    }
}

}  // namespace front::screensaver
