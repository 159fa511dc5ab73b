#include "look/changed_tiles.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "pc/vga.h"

namespace look {

namespace {

constexpr int TILES_ACROSS = pc::SCREEN_WIDTH / TILE_WIDTH;
constexpr int TILES_DOWN = pc::SCREEN_HEIGHT / TILE_HEIGHT;

constexpr int HALF_WIDTH = TILE_WIDTH / 2;
static_assert(HALF_WIDTH == sizeof(std::uint64_t), "a half tile's line is compared as one word");
constexpr int HALVES_ACROSS = pc::SCREEN_WIDTH / HALF_WIDTH;

// Changed colours this few are looked for by comparing (vector code), more
// by looking each pixel's colour up.
constexpr int FEW_COLOURS = 8;

// Which pixels of a line look different: 1 where one does, else 0.
void differentPixels(const std::uint8_t* __restrict before, const std::uint8_t* __restrict now, const bool* changedColours,
                     const std::uint8_t* fewColours, int fewCount, std::uint8_t* __restrict different)
{
    for (int x = 0; x < pc::SCREEN_WIDTH; ++x) different[x] = before[x] != now[x];
    if (!changedColours) return;
    if (fewCount > FEW_COLOURS) {
        for (int x = 0; x < pc::SCREEN_WIDTH; ++x) different[x] |= static_cast<std::uint8_t>(changedColours[now[x]]);
        return;
    }
    for (int colour = 0; colour < fewCount; ++colour) {
        const std::uint8_t index = fewColours[colour];
        for (int x = 0; x < pc::SCREEN_WIDTH; ++x) different[x] |= now[x] == index;
    }
}

// The first and the last of the eight bytes of `bytes` (in memory order)
// that are not 0; `bytes` is not 0.
int firstByteSet(std::uint64_t bytes)
{
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(bytes) / 8;
    return std::countl_zero(bytes) / 8;
}
int lastByteSet(std::uint64_t bytes)
{
    if constexpr (std::endian::native == std::endian::little) return (std::bit_width(bytes) - 1) / 8;
    return 7 - std::countr_zero(bytes) / 8;
}

// A byte of 1 for each of the eight bytes of `bytes` that is not 0, else 0:
// each byte's bits folded into its lowest (what folds in from the next byte
// lands only in bits that are then masked away).
std::uint64_t nonZeroBytes(std::uint64_t bytes)
{
    bytes |= bytes >> 4;
    bytes |= bytes >> 2;
    bytes |= bytes >> 1;
    return bytes & 0x0101010101010101u;
}

// The union of the spans that a range of the frame's lines take a part in.
Span reachOf(const std::vector<Span>& reach, int begin, int end)
{
    Span whole;
    for (int index = begin; index < end; ++index) {
        const Span& span = reach[static_cast<std::size_t>(index)];
        // An empty span adds nothing, and its ends must not stretch the union.
        if (span.empty()) continue;
        whole = whole.empty() ? span : Span{std::min(whole.begin, span.begin), std::max(whole.end, span.end)};
    }
    return whole;
}

}  // namespace

std::vector<Rect> changedTiles(const std::uint8_t* last, const std::uint8_t* frame, const bool* changedColours)
{
    return joinedTiles(changedHalfTiles(last, frame, changedColours));
}

std::vector<Rect> changedHalfTiles(const std::uint8_t* last, const std::uint8_t* frame, const bool* changedColours)
{
    std::uint8_t fewColours[FEW_COLOURS];
    int fewCount = 0;
    for (int index = 0; changedColours && index < pc::PALETTE_ENTRIES; ++index) {
        if (!changedColours[index]) continue;
        if (fewCount < FEW_COLOURS) fewColours[fewCount] = static_cast<std::uint8_t>(index);
        ++fewCount;
    }
    std::vector<Rect> parts;
    std::uint8_t different[pc::SCREEN_WIDTH];
    for (int row = 0; row < TILES_DOWN; ++row) {
        // Each half tile's changed columns (a byte of 1 for each, over all
        // its lines) and changed lines (a bit for each) in this row of tiles.
        std::uint64_t columns[HALVES_ACROSS] = {};
        unsigned lines[HALVES_ACROSS] = {};
        for (int y = 0; y < TILE_HEIGHT; ++y) {
            const std::size_t at = static_cast<std::size_t>(row * TILE_HEIGHT + y) * pc::SCREEN_WIDTH;
            if (fewCount == 0) {
                // No colour changed: a pixel looks different where its
                // index does, eight compared at once.
                for (int half = 0; half < HALVES_ACROSS; ++half) {
                    std::uint64_t before = 0, now = 0;
                    std::memcpy(&before, last + at + half * HALF_WIDTH, HALF_WIDTH);
                    std::memcpy(&now, frame + at + half * HALF_WIDTH, HALF_WIDTH);
                    if (before == now) continue;
                    columns[half] |= nonZeroBytes(before ^ now);
                    lines[half] |= 1u << y;
                }
                continue;
            }
            differentPixels(last + at, frame + at, changedColours, fewColours, fewCount, different);
            for (int half = 0; half < HALVES_ACROSS; ++half) {
                std::uint64_t any = 0;
                std::memcpy(&any, different + half * HALF_WIDTH, HALF_WIDTH);
                columns[half] |= any;
                lines[half] |= static_cast<unsigned>(any != 0) << y;
            }
        }
        for (int half = 0; half < HALVES_ACROSS; ++half) {
            if (!lines[half]) continue;
            const int fromX = firstByteSet(columns[half]), toX = lastByteSet(columns[half]);
            const int fromY = std::countr_zero(lines[half]), toY = std::bit_width(lines[half]) - 1;
            parts.push_back({half * HALF_WIDTH + fromX, row * TILE_HEIGHT + fromY, toX - fromX + 1, toY - fromY + 1});
        }
    }
    return parts;
}

std::vector<Rect> joinedTiles(const std::vector<Rect>& halfTiles)
{
    std::vector<Rect> parts;
    Rect run;          // changed tiles side by side: what changed in them, together
    int runTile = -1;  // the run's last tile, counted row of tiles after row of tiles
    for (const Rect& changed : halfTiles) {
        const int tile = changed.y / TILE_HEIGHT * TILES_ACROSS + changed.x / TILE_WIDTH;
        const bool beside = tile == runTile || (tile == runTile + 1 && tile % TILES_ACROSS != 0);
        if (run.width > 0 && beside) {
            const int top = std::min(run.y, changed.y), bottom = std::max(run.y + run.height, changed.y + changed.height);
            run = {run.x, top, changed.x + changed.width - run.x, bottom - top};
        } else {
            if (run.width > 0) parts.push_back(run);
            run = changed;
        }
        runTile = tile;
    }
    if (run.width > 0) parts.push_back(run);
    return parts;
}

Rect textureReach(const PictureMaker& maker, const Rect& framePart)
{
    // Columns and lines are looked up separately, and the result is the rectangle where the two
    // spans cross; if either is empty, nothing is affected.
    const Span columns = reachOf(maker.columnReach, framePart.x, framePart.x + framePart.width);
    const Span lines = reachOf(maker.rowReach, framePart.y, framePart.y + framePart.height);
    if (columns.empty() || lines.empty()) return {};
    return {columns.begin, lines.begin, columns.end - columns.begin, lines.end - lines.begin};
}

std::vector<Rect> partsToMake(const PictureMaker& maker, const std::vector<Rect>& frameParts)
{
    const auto area = [](const Rect& r) { return static_cast<long>(r.width) * r.height; };
    std::vector<Rect> parts;
    for (const Rect& framePart : frameParts) {
        const Rect reach = textureReach(maker, framePart);
        if (reach.width <= 0) continue;
        if (!parts.empty()) {
            // The one made last: a neighbour, half tiles coming left to right.
            Rect& before = parts.back();
            const int left = std::min(before.x, reach.x), top = std::min(before.y, reach.y);
            const int right = std::max(before.x + before.width, reach.x + reach.width),
                      bottom = std::max(before.y + before.height, reach.y + reach.height);
            const Rect both{left, top, right - left, bottom - top};
            if (area(both) <= area(before) + area(reach)) {
                before = both;
                continue;
            }
        }
        parts.push_back(reach);
    }
    return parts;
}

}  // namespace look
