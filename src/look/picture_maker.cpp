#include "look/picture_maker.h"

#include <algorithm>

#include "pc/vga.h"

namespace look {

namespace {

// The texture's lines or columns that each of `count` screen lines takes a
// part in, through the lines' taps.
void addReach(std::vector<Span>& reach, int index, int line)
{
    Span& span = reach[static_cast<std::size_t>(index)];
    // A first line replaces the empty span, whose own bounds would otherwise be drawn into the
    // minimum and maximum.
    if (span.empty()) span = {line, line + 1};
    span.begin = std::min(span.begin, line);
    span.end = std::max(span.end, line + 1);
}

// Turns the taps round: they tell which screen lines a texture line reads, and this tells which
// texture lines read a screen line.
std::vector<Span> reachOfTaps(const std::vector<BlendTap>& taps, int count)
{
    std::vector<Span> reach(static_cast<std::size_t>(count));
    for (std::size_t line = 0; line < taps.size(); ++line) {
        addReach(reach, taps[line].first, static_cast<int>(line));
        addReach(reach, taps[line].second, static_cast<int>(line));
    }
    return reach;
}

// With the monitor's look a screen pixel also lights its neighbours' glow.
std::vector<Span> widenedByGlow(const std::vector<Span>& reach)
{
    // Filled apart from its source: widening in place would pass each reach on from neighbour to
    // neighbour across the whole frame.
    std::vector<Span> widened(reach.size());
    const int count = static_cast<int>(reach.size());
    for (int index = 0; index < count; ++index) {
        for (int near = std::max(index - 1, 0); near <= std::min(index + 1, count - 1); ++near) {
            const Span& span = reach[static_cast<std::size_t>(near)];
            if (span.empty()) continue;
            // The first and last line are enough, as addReach also takes in everything between
            // them.
            addReach(widened, index, span.begin);
            addReach(widened, index, span.end - 1);
        }
    }
    return widened;
}

// Looks only at the first and last tap, which works because linearTaps gives them in rising order.
// The span must not be empty.
Span tapsReach(const std::vector<BlendTap>& taps, Span lines)
{
    return {taps[static_cast<std::size_t>(lines.begin)].first, taps[static_cast<std::size_t>(lines.end - 1)].second + 1};
}

}  // namespace

bool needsPictureMaker(const PictureLayout& layout, bool crt) { return layout.smoothStep || crt; }

PictureMaker pictureMaker(const PictureLayout& layout, bool crt, bool fullWidth)
{
    PictureMaker maker;
    maker.plan = planBlend(layout);
    if (fullWidth && maker.plan.columns.empty()) {
        maker.plan.texture.width = layout.picture.width;
        maker.plan.columns = linearTaps(pc::SCREEN_WIDTH, layout.prescaleX, layout.picture.width);
    }
    // The monitor's softness across is finer than a screen column: drawn
    // wherever the texture is as wide as the picture. A texture 320 wide
    // (whole multiples) keeps its columns sharp, for the graphics to repeat.
    if (crt && !maker.plan.columns.empty()) maker.plan.columns = crtColumns(layout.picture.width);
    maker.crt = crt;
    if (crt) maker.crtPlan = planCrt(layout.picture.height);

    if (maker.plan.columns.empty()) {
        maker.columnReach.resize(pc::SCREEN_WIDTH);
        for (int x = 0; x < pc::SCREEN_WIDTH; ++x) maker.columnReach[static_cast<std::size_t>(x)] = {x, x + 1};
    } else {
        maker.columnReach = reachOfTaps(maker.plan.columns, pc::SCREEN_WIDTH);
    }
    if (!crt) {
        maker.rowReach = reachOfTaps(maker.plan.rows, pc::SCREEN_HEIGHT);
        return maker;
    }
    maker.rowReach.assign(pc::SCREEN_HEIGHT, Span{});
    for (std::size_t y = 0; y < maker.crtPlan.lines.size(); ++y) {
        const CrtLine& line = maker.crtPlan.lines[y];
        for (const int row : {line.first, line.second, line.glow.first, line.glow.second})
            addReach(maker.rowReach, row, static_cast<int>(y));
    }
    maker.columnReach = widenedByGlow(maker.columnReach);
    maker.rowReach = widenedByGlow(maker.rowReach);
    return maker;
}

void makePicture(PictureMaker& maker, const std::uint32_t* screen, std::uint32_t* texture, int pitchBytes)
{
    makePicturePart(maker, screen, {0, 0, maker.plan.texture.width, maker.plan.texture.height}, texture, pitchBytes);
}

void makePicturePart(PictureMaker& maker, const std::uint32_t* screen, const Rect& part, std::uint32_t* texture, int pitchBytes)
{
    if (part.width <= 0 || part.height <= 0) return;
    const BlendPlan& plan = maker.plan;
    const bool widened = !plan.columns.empty();
    const Span lines{part.y, part.y + part.height}, columns{part.x, part.x + part.width};
    // The screen's columns that the part's columns are blended from.
    const Span screenColumns = widened ? tapsReach(plan.columns, columns) : columns;
    if (maker.crt) {
        // The monitor's look at 320 wide, its lines then widened: far fewer
        // pixels to light than in the widened picture.
        const std::vector<CrtLine>& crtLines = maker.crtPlan.lines;
        const Span glowRows{crtLines[static_cast<std::size_t>(lines.begin)].glow.first,
                            crtLines[static_cast<std::size_t>(lines.end - 1)].glow.second + 1};
        blurForGlow(screen, pc::SCREEN_WIDTH, maker.glow, maker.across, glowRows, screenColumns);
        if (!widened) {
            drawCrt(maker.crtPlan, screen, maker.glow.data(), pc::SCREEN_WIDTH, texture, pitchBytes, lines, columns);
            return;
        }
        // The part's lines held together, small enough to stay in the cache.
        maker.crtLines.resize(static_cast<std::size_t>(part.height) * pc::SCREEN_WIDTH);
        drawCrt(maker.crtPlan, screen, maker.glow.data(), pc::SCREEN_WIDTH, maker.crtLines.data(), pc::SCREEN_WIDTH * 4, lines,
                screenColumns, lines.begin);
        blendColumns(plan, maker.crtLines.data(), part.height,
                     reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(texture) +
                                                      static_cast<std::ptrdiff_t>(lines.begin) * pitchBytes),
                     pitchBytes, columns);
        return;
    }
    if (!widened) {
        blendRows(plan, screen, texture, pitchBytes, lines, columns);
        return;
    }
    // The part's screen rows with their columns blended, held together
    // (small enough to stay in the cache), then blended into the lines.
    const Span screenRows = tapsReach(plan.rows, lines);
    const int rowCount = screenRows.end - screenRows.begin;
    maker.wide.resize(static_cast<std::size_t>(rowCount) * static_cast<std::size_t>(part.width));
    blendColumns(plan, screen + static_cast<std::size_t>(screenRows.begin) * pc::SCREEN_WIDTH, rowCount, maker.wide.data(), part.width * 4,
                 columns, part.x);
    blendRowsOf(plan, {maker.wide.data(), part.width, screenRows.begin, part.x}, texture, pitchBytes, lines, columns);
}

}  // namespace look
