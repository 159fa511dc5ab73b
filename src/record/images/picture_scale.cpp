/*
 * Enlarges the screen's palette indices by sampling: every output pixel looks up one source row
 * and column, so no index is blended or invented.
 */
#include "record/images/picture_scale.h"

namespace record {

PngSize pngSize(int scale)
{
    if (scale <= 1) return {};
    return {scale * pc::SCREEN_WIDTH, scale * pc::SCREEN_WIDTH * 3 / 4};
}

// Rounds down: at height 480, rows 0 to 2 show screen row 0 and row 3 shows row 1 (600 / 480).
int sourceRow(int row, int height) { return static_cast<int>(static_cast<long>(row) * pc::SCREEN_HEIGHT / height); }

std::vector<std::uint8_t> scaledPicture(const pc::Vga& vga, int scale)
{
    if (scale < 1) scale = 1;
    const PngSize size = pngSize(scale);
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
    auto out = picture.begin();
    for (int row = 0; row < size.height; ++row) {
        const std::uint8_t* screenRow = vga.displayMemory.data() + sourceRow(row, size.height) * pc::SCREEN_WIDTH;
        for (int x = 0; x < size.width; ++x) *out++ = screenRow[x / scale];
    }
    return picture;
}

}  // namespace record
