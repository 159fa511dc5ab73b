/*
 * Reduces the screen to one packed colour per pixel and finds the smallest rectangle that holds
 * every difference between two such pictures. Because colours are compared and not palette
 * indices, a palette change counts as a change, and two indices of the same colour do not.
 */
#include "record/images/picture_change.h"

#include <cstring>

namespace record {

namespace {

bool rowsEqual(const ColourPicture& before, const ColourPicture& after, int row)
{
    const std::size_t at = static_cast<std::size_t>(row) * pc::SCREEN_WIDTH;
    return std::memcmp(before.data() + at, after.data() + at, pc::SCREEN_WIDTH * sizeof(std::uint32_t)) == 0;
}

}  // namespace

void colourPicture(const pc::Vga& vga, ColourPicture& picture)
{
    std::array<std::uint32_t, pc::PALETTE_ENTRIES> colours;
    for (int i = 0; i < pc::PALETTE_ENTRIES; ++i) {
        colours[i] = static_cast<std::uint32_t>(vga.dac[i].red << 12 | vga.dac[i].green << 6 | vga.dac[i].blue);
    }
    for (int i = 0; i < pc::DISPLAY_BYTES; ++i) picture[i] = colours[vga.displayMemory[i]];
}

std::optional<Rectangle> changedRectangle(const ColourPicture& before, const ColourPicture& after)
{
    // Equal rows are skipped from the top; reaching the end means that nothing changed.
    int top = 0;
    while (top < pc::SCREEN_HEIGHT && rowsEqual(before, after, top)) ++top;
    if (top == pc::SCREEN_HEIGHT) return std::nullopt;
    // This search needs no bound, since row top is known to differ.
    int bottom = pc::SCREEN_HEIGHT - 1;
    while (rowsEqual(before, after, bottom)) --bottom;

    // Columns: on every changed row, the first and last pixel that differ.
    int left = pc::SCREEN_WIDTH;
    int right = -1;
    for (int row = top; row <= bottom; ++row) {
        const std::uint32_t* a = before.data() + row * pc::SCREEN_WIDTH;
        const std::uint32_t* b = after.data() + row * pc::SCREEN_WIDTH;
        // Only columns that could widen the rectangle are read: once left is 100, later rows are
        // searched from 0 to 99.
        for (int x = 0; x < left; ++x) {
            if (a[x] != b[x]) {
                left = x;
                break;
            }
        }
        for (int x = pc::SCREEN_WIDTH - 1; x > right; --x) {
            if (a[x] != b[x]) {
                right = x;
                break;
            }
        }
    }
    // Both ends are inclusive, so columns 10 to 12 give a width of 3.
    return Rectangle{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace record
