#include "look/changed_tiles.h"

#include <algorithm>
#include <cstring>

#include "pc/vga.h"

namespace look {

namespace {

constexpr int TILES_ACROSS = pc::SCREEN_WIDTH / TILE_WIDTH;
constexpr int TILES_DOWN = pc::SCREEN_HEIGHT / TILE_HEIGHT;

bool tileChanged(const std::uint32_t* last, const std::uint32_t* frame, int column, int row)
{
    const std::size_t start =
        static_cast<std::size_t>(row) * TILE_HEIGHT * pc::SCREEN_WIDTH + static_cast<std::size_t>(column) * TILE_WIDTH;
    for (int y = 0; y < TILE_HEIGHT; ++y) {
        const std::size_t at = start + static_cast<std::size_t>(y) * pc::SCREEN_WIDTH;
        if (std::memcmp(last + at, frame + at, TILE_WIDTH * sizeof(std::uint32_t)) != 0) return true;
    }
    return false;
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

std::vector<Rect> changedTiles(const std::uint32_t* last, const std::uint32_t* frame)
{
    std::vector<Rect> parts;
    for (int row = 0; row < TILES_DOWN; ++row) {
        for (int column = 0; column < TILES_ACROSS;) {
            if (!tileChanged(last, frame, column, row)) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < TILES_ACROSS && tileChanged(last, frame, column, row)) ++column;
            const Rect run{first * TILE_WIDTH, row * TILE_HEIGHT, (column - first) * TILE_WIDTH, TILE_HEIGHT};
            const auto above = std::find_if(parts.begin(), parts.end(), [&](const Rect& part) {
                return part.x == run.x && part.width == run.width && part.y + part.height == run.y;
            });
            if (above != parts.end()) {
                above->height += TILE_HEIGHT;
            } else {
                parts.push_back(run);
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
