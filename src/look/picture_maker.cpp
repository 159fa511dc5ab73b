#include "look/picture_maker.h"

#include "pc/vga.h"

namespace look {

bool needsPictureMaker(const PictureLayout& layout, bool crt) { return layout.smoothStep || crt; }

PictureMaker pictureMaker(const PictureLayout& layout, bool crt)
{
    PictureMaker maker;
    maker.plan = planBlend(layout);
    maker.crt = crt;
    if (crt) maker.crtPlan = planCrt(layout.picture.height);
    return maker;
}

void makePicture(PictureMaker& maker, const std::uint32_t* screen, std::uint32_t* texture, int pitchBytes)
{
    const BlendPlan& plan = maker.plan;
    const bool widened = !plan.columns.empty();
    if (maker.crt) {
        // The monitor's look at 320 wide, its lines then widened: far fewer
        // pixels to light than in the widened picture.
        blurForGlow(screen, pc::SCREEN_WIDTH, maker.glow, maker.across);
        const int lines = static_cast<int>(maker.crtPlan.lines.size());
        if (!widened) {
            drawCrt(maker.crtPlan, screen, maker.glow.data(), pc::SCREEN_WIDTH, texture, pitchBytes);
            return;
        }
        maker.crtLines.resize(static_cast<std::size_t>(lines) * pc::SCREEN_WIDTH);
        drawCrt(maker.crtPlan, screen, maker.glow.data(), pc::SCREEN_WIDTH, maker.crtLines.data(), pc::SCREEN_WIDTH * 4);
        blendColumns(plan, maker.crtLines.data(), lines, texture, pitchBytes);
        return;
    }
    const std::uint32_t* rows = screen;
    if (widened) {
        maker.wide.resize(static_cast<std::size_t>(plan.texture.width) * pc::SCREEN_HEIGHT);
        blendColumns(plan, screen, pc::SCREEN_HEIGHT, maker.wide.data(), plan.texture.width * 4);
        rows = maker.wide.data();
    }
    blendRows(plan, rows, texture, pitchBytes);
}

}  // namespace look
