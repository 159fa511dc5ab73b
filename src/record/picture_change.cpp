/*
 * Finds the box round the pixels that differ between two RGB images. Whole rows are compared
 * first, from the top and then from the bottom, and only the rows between those two edges are
 * searched for the outermost differing columns.
 */
#include "record/picture_change.h"

#include <algorithm>
#include <cstring>

namespace record {

namespace {

constexpr int ROW_BYTES = pc::SCREEN_WIDTH * 3;

bool rowsEqual(const front::RgbImage& before, const front::RgbImage& after, int row)
{
    return std::memcmp(before.data() + row * ROW_BYTES, after.data() + row * ROW_BYTES, ROW_BYTES) == 0;
}

bool pixelsEqual(const std::uint8_t* a, const std::uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

}  // namespace

std::optional<Rectangle> changedRectangle(const front::RgbImage& before, const front::RgbImage& after)
{
    int top = 0;
    while (top < pc::SCREEN_HEIGHT && rowsEqual(before, after, top)) ++top;
    if (top == pc::SCREEN_HEIGHT) return std::nullopt;
    // Needs no bounds check: row top is known to differ, so the upward scan stops there at the
    // latest.
    int bottom = pc::SCREEN_HEIGHT - 1;
    while (rowsEqual(before, after, bottom)) --bottom;

    // Columns: on every changed row, the first and last pixel that differ.
    int left = pc::SCREEN_WIDTH;
    int right = -1;
    for (int row = top; row <= bottom; ++row) {
        const std::uint8_t* a = before.data() + row * ROW_BYTES;
        const std::uint8_t* b = after.data() + row * ROW_BYTES;
        // Only a column left of the best so far can widen the box, so the search shrinks from row
        // to row.
        for (int x = 0; x < left; ++x) {
            if (!pixelsEqual(a + 3 * x, b + 3 * x)) {
                left = x;
                break;
            }
        }
        for (int x = pc::SCREEN_WIDTH - 1; x > right; --x) {
            if (!pixelsEqual(a + 3 * x, b + 3 * x)) {
                right = x;
                break;
            }
        }
    }
    return Rectangle{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace record
