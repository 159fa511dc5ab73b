/*
 * Returns either the caller's own frame or a picture rendered into pixels_, planning again only
 * when the box changes. Both are borrowed pointers, and a later draw can overwrite or reallocate
 * pixels_.
 */
#include "page_look.h"

#include "pc/vga.h"

namespace web {

CanvasPicture PagePicture::draw(const std::vector<std::uint32_t>& frame, const PageLook& chosen)
{
    if (!chosen.crt || chosen.box.width <= 0 || chosen.box.height <= 0) return {frame.data(), {pc::SCREEN_WIDTH, pc::SCREEN_HEIGHT}};
    if (!(madeBox_ == chosen.box)) {
        // The box is 4:3 already; the picture fills it, to within rounding.
        maker_ = look::pictureMaker(look::layoutPicture(chosen.box, false, false), true);
        const look::Size texture = maker_.plan.texture;
        pixels_.assign(static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height), 0);
        madeBox_ = chosen.box;
    }
    const look::Size texture = maker_.plan.texture;
    // The last argument is the row length in bytes: 640 pixels give 2560.
    look::makePicture(maker_, frame.data(), pixels_.data(), texture.width * 4);
    return {pixels_.data(), texture};
}

}  // namespace web
