/*
 * Enlarges the frame in two passes, columns first into a work buffer and then rows into the
 * output, following taps computed beforehand from the layout.
 */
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
    // Rows are not yet enlarged here, so the frame's own height is enough; at an unchanged width
    // the resize allocates nothing.
    wide.resize(static_cast<std::size_t>(width) * pc::SCREEN_HEIGHT);
    look::blendColumns(plan, frame, pc::SCREEN_HEIGHT, wide.data(), width * 4);
    look::blendRows(plan, wide.data(), out, pitchPixels * 4);
}

}  // namespace front::screensaver
