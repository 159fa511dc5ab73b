#include "front/screensaver/picture_scaler.h"

#include "pc/vga.h"

namespace front::screensaver {

window::BlendPlan fullSizeBlend(const window::PictureLayout& layout)
{
    window::BlendPlan plan;
    plan.texture = {layout.picture.width, layout.picture.height};
    plan.columns = window::linearTaps(pc::SCREEN_WIDTH, layout.prescaleX, layout.picture.width);
    plan.rows = window::linearTaps(pc::SCREEN_HEIGHT, layout.prescaleY, layout.picture.height);
    return plan;
}

void scalePicture(const window::BlendPlan& plan, const std::uint32_t* frame, std::vector<std::uint32_t>& wide, std::uint32_t* out,
                  int pitchPixels)
{
    const int width = plan.texture.width;
    wide.resize(static_cast<std::size_t>(width) * pc::SCREEN_HEIGHT);
    window::blendColumns(plan, frame, pc::SCREEN_HEIGHT, wide.data(), width * 4);
    window::blendRows(plan, wide.data(), out, pitchPixels * 4);
}

}  // namespace front::screensaver
