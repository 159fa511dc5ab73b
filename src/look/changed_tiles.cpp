#include "look/changed_tiles.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "pc/vga.h"

namespace look {

namespace {

constexpr int TILES_ACROSS = pc::SCREEN_WIDTH / TILE_WIDTH;
constexpr int TILES_DOWN = pc::SCREEN_HEIGHT / TILE_HEIGHT;

// The part of a tile that looks different, as a rectangle in the frame; of
// no size when nothing in it does.
Rect changedInTile(const std::uint8_t* last, const std::uint8_t* frame, const bool* changedColours, int column, int row)
{
    const int left = column * TILE_WIDTH, top = row * TILE_HEIGHT;
    int fromX = TILE_WIDTH, toX = -1, fromY = TILE_HEIGHT, toY = -1;
    for (int y = 0; y < TILE_HEIGHT; ++y) {
        const std::size_t at = static_cast<std::size_t>(top + y) * pc::SCREEN_WIDTH + static_cast<std::size_t>(left);
        const std::uint8_t* before = last + at;
        const std::uint8_t* now = frame + at;
        // The line's pixels that look different, one bit each.
        unsigned different = 0;
        if (changedColours) {
            for (int x = 0; x < TILE_WIDTH; ++x) different |= unsigned{before[x] != now[x] || changedColours[now[x]]} << x;
        } else if (std::memcmp(before, now, TILE_WIDTH) != 0) {
            for (int x = 0; x < TILE_WIDTH; ++x) different |= unsigned{before[x] != now[x]} << x;
        }
        if (different == 0) continue;
        fromX = std::min(fromX, std::countr_zero(different));
        toX = std::max(toX, static_cast<int>(std::bit_width(different)) - 1);
        fromY = std::min(fromY, y);
        toY = y;
    }
    if (toX < 0) return {};
    return {left + fromX, top + fromY, toX - fromX + 1, toY - fromY + 1};
}

// The union of the spans that a range of the frame's lines take a part in.
Span reachOf(const std::vector<Span>& reach, int begin, int end)
{
    Span whole;
    for (int index = begin; index < end; ++index) {
        const Span& span = reach[static_cast<std::size_t>(index)];
        if (span.empty()) continue;
        whole = whole.empty() ? span : Span{std::min(whole.begin, span.begin), std::max(whole.end, span.end)};
    }
    return whole;
}

}  // namespace

std::vector<Rect> changedTiles(const std::uint8_t* last, const std::uint8_t* frame, const bool* changedColours)
{
    std::vector<Rect> parts;
    for (int row = 0; row < TILES_DOWN; ++row) {
        Rect run;  // changed tiles side by side: what changed in them, together
        for (int column = 0; column <= TILES_ACROSS; ++column) {
            const Rect changed = column < TILES_ACROSS ? changedInTile(last, frame, changedColours, column, row) : Rect{};
            if (changed.width > 0 && run.width > 0) {
                const int top = std::min(run.y, changed.y), bottom = std::max(run.y + run.height, changed.y + changed.height);
                run = {run.x, top, changed.x + changed.width - run.x, bottom - top};
            } else if (changed.width > 0) {
                run = changed;
            } else if (run.width > 0) {
                parts.push_back(run);
                run = {};
            }
        }
    }
    return parts;
}

Rect textureReach(const PictureMaker& maker, const Rect& framePart)
{
    const Span columns = reachOf(maker.columnReach, framePart.x, framePart.x + framePart.width);
    const Span lines = reachOf(maker.rowReach, framePart.y, framePart.y + framePart.height);
    if (columns.empty() || lines.empty()) return {};
    return {columns.begin, lines.begin, columns.end - columns.begin, lines.end - lines.begin};
}

}  // namespace look
