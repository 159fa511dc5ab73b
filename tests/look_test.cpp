// The picture's looks, shared by the window and the page: where the picture
// lands, the smooth step of the 4:3 picture blended on the CPU, and the
// monitor's look, on small fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "look/changed_tiles.h"
#include "look/crt_line.h"
#include "look/crt_look.h"
#include "look/picture_layout.h"
#include "look/picture_maker.h"
#include "look/row_blend.h"

using namespace look;

// --- where the picture lands -------------------------------------------------

TEST(PictureLayout, PictureIsCentredLetterboxedAndEnlargedByWholeMultiplesFirst)
{
    const struct {
        Size output;
        bool wholeMultiples, squarePixels;
        PictureLayout expected;
    } cases[] = {
        // 4:3 exactly: three times 320 x 240; columns exact, rows 3.6 tall.
        {{960, 720}, false, false, {{0, 0, 960, 720}, 3, 3, true}},
        // Five times: rows exactly six tall, no smooth step at all.
        {{1600, 1200}, false, false, {{0, 0, 1600, 1200}, 5, 6, false}},
        // Wide window: bars left and right.
        {{1920, 1080}, false, false, {{240, 0, 1440, 1080}, 4, 5, true}},
        // Tall window: bars top and bottom.
        {{800, 1000}, false, false, {{0, 200, 800, 600}, 2, 3, true}},
        // Square pixels, 16:10.
        {{1280, 800}, false, true, {{0, 0, 1280, 800}, 4, 4, false}},
        {{1920, 1080}, false, true, {{96, 0, 1728, 1080}, 5, 5, true}},
        // Whole multiples only: the largest N x 320 x 240 that fits.
        {{1920, 1080}, true, false, {{320, 60, 1280, 960}, 4, 4, true}},
        {{1920, 1080}, true, true, {{160, 40, 1600, 1000}, 5, 5, false}},
        // Smaller than one multiple: fitted after all, shrunk smoothly.
        {{200, 150}, true, false, {{0, 0, 200, 150}, 1, 1, true}},
        // A degenerate output still gives a picture.
        {{0, 0}, false, false, {{0, 0, 1, 1}, 1, 1, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layoutPicture(c.output, c.wholeMultiples, c.squarePixels), c.expected)
            << c.output.width << "x" << c.output.height << " whole " << c.wholeMultiples << " square " << c.squarePixels;
    }
}

TEST(PictureLayout, WholeMultiplesKeepEveryColumnTheSameWidthAtEverySize)
{
    for (int width = 320; width <= 3840; width += 37) {
        for (int height = 240; height <= 2160; height += 53) {
            const PictureLayout layout = layoutPicture({width, height}, true, false);
            EXPECT_EQ(layout.picture.width % 320, 0) << width << "x" << height;
            EXPECT_EQ(layout.picture.width / 320 * 240, layout.picture.height);
            EXPECT_LE(layout.picture.x + layout.picture.width, width);
            EXPECT_LE(layout.picture.y + layout.picture.height, height);
        }
    }
}

TEST(PictureLayout, LetterboxBarsCoverExactlyWhatThePictureLeaves)
{
    const struct {
        Size output;
        Rect picture;
        std::vector<Rect> bars;
    } cases[] = {
        {{960, 720}, {0, 0, 960, 720}, {}},
        {{1920, 1080}, {240, 0, 1440, 1080}, {{0, 0, 240, 1080}, {1680, 0, 240, 1080}}},
        {{800, 1000}, {0, 200, 800, 600}, {{0, 0, 800, 200}, {0, 800, 800, 200}}},
        {{1920, 1080}, {320, 60, 1280, 960}, {{0, 0, 1920, 60}, {0, 1020, 1920, 60}, {0, 60, 320, 960}, {1600, 60, 320, 960}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(letterboxBars(c.output, c.picture), c.bars) << c.output.width << "x" << c.output.height;
        long covered = static_cast<long>(c.picture.width) * c.picture.height;
        for (const Rect& bar : c.bars) covered += static_cast<long>(bar.width) * bar.height;
        EXPECT_EQ(covered, static_cast<long>(c.output.width) * c.output.height);
    }
}

// --- the smooth step blended on the CPU ---------------------------------------

TEST(RowBlend, TapsSampleTheWholeMultiplesAtEachLinesCentre)
{
    const struct {
        int screen, multiple, lines;
        std::vector<BlendTap> expected;
    } cases[] = {
        // 2 lines, each repeated 3 times, to 9: the 6 stretched lines' centres
        // at (y + 1/2) * 6/9 - 1/2; only the middle line falls between them.
        {2, 3, 9, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 1, 128}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}}},
        // 200 rows, 3 times each, to 720 (a 960 x 720 window), checked below
        {200, 3, 720, {}},
        // A whole multiple: every line a copy.
        {2, 2, 4, {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}}},
        // Shrinking: 4 lines to 3 blends neighbours.
        {4, 1, 3, {{0, 1, 43}, {1, 2, 128}, {2, 3, 213}}},
    };
    for (const auto& c : cases) {
        const std::vector<BlendTap> taps = linearTaps(c.screen, c.multiple, c.lines);
        ASSERT_EQ(taps.size(), static_cast<std::size_t>(c.lines));
        if (!c.expected.empty()) {
            EXPECT_EQ(taps, c.expected) << c.screen << " to " << c.lines;
        }
        for (std::size_t y = 1; y < taps.size(); ++y) {
            EXPECT_LE(taps[y - 1].first, taps[y].first) << "lines out of order at " << y;
        }
        EXPECT_EQ(taps.back().second, c.screen - 1) << "the last line is not reached";
    }
    const std::vector<BlendTap> window = linearTaps(200, 3, 720);
    EXPECT_EQ(window[8], (BlendTap{2, 2, 0}));
    EXPECT_EQ(window[9], (BlendTap{2, 2, 0}));
    EXPECT_EQ(window[10], (BlendTap{2, 3, 64}));  // 0.8 of the picture row in screen row 2
    EXPECT_EQ(window[11], (BlendTap{3, 3, 0}));
}

TEST(RowBlend, TextureIs320WideUnlessTheColumnsNeedBlendingToo)
{
    const struct {
        Size output;
        Size texture;
        bool columns;
    } cases[] = {
        {{960, 720}, {320, 720}, false},  {{1280, 960}, {320, 960}, false},   {{1920, 1440}, {320, 1440}, false},
        {{1366, 768}, {1024, 768}, true}, {{1920, 1080}, {1440, 1080}, true},
    };
    for (const auto& c : cases) {
        const BlendPlan plan = planBlend(layoutPicture(c.output, false, false));
        EXPECT_EQ(plan.texture, c.texture) << c.output.width << "x" << c.output.height;
        EXPECT_EQ(plan.columns.empty(), !c.columns);
        EXPECT_EQ(plan.rows.size(), static_cast<std::size_t>(c.texture.height));
    }
}

TEST(RowBlend, BlendsEachChannelAndCopiesRowsThatNeedNoBlend)
{
    EXPECT_EQ(blendPixel(0xFF000000u, 0xFFFFFFFFu, 128), 0xFF808080u);
    EXPECT_EQ(blendPixel(0xFF102030u, 0xFF302010u, 64), 0xFF182028u);
    EXPECT_EQ(blendPixel(0xFFFFFFFFu, 0xFFFFFFFFu, 255), 0xFFFFFFFFu);  // no carry between channels
    EXPECT_EQ(blendPixel(0xFF00FF00u, 0xFFFF00FFu, 0), 0xFF00FF00u);

    // Rows 0 and 1 of a 960 x 720 picture are copies of screen row 0, row 10
    // a blend of rows 2 and 3; the padding beyond each row is left alone.
    const BlendPlan plan = planBlend(layoutPicture({960, 720}, false, false));
    std::vector<std::uint32_t> frame(320 * 200);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x)
            frame[y * 320 + x] = 0xFF000000u | static_cast<std::uint32_t>(y) << 16 | static_cast<std::uint32_t>(x & 0xFF);
    }
    constexpr int pitch = 1288;
    std::vector<std::uint32_t> texture(pitch / 4 * 720, 0x12345678u);
    blendRows(plan, frame.data(), texture.data(), pitch);
    const auto at = [&](int x, int y) { return texture[static_cast<std::size_t>(y) * (pitch / 4) + x]; };
    EXPECT_EQ(at(5, 0), frame[5]);
    EXPECT_EQ(at(319, 1), frame[319]);
    EXPECT_EQ(at(7, 10), blendPixel(frame[2 * 320 + 7], frame[3 * 320 + 7], 64));
    EXPECT_EQ(at(7, 719), frame[199 * 320 + 7]);
    EXPECT_EQ(at(320, 5), 0x12345678u);
}

// Every row of pictures of random opaque pixels, at widths that fill no
// whole vector of pixels, is blendPixel's blend of its tap's rows.
TEST(RowBlend, EveryBlendedRowIsThePixelBlendOfItsTap)
{
    std::mt19937 random(1995);
    for (const Size output : {Size{1920, 1080}, Size{1366, 768}, Size{1003, 751}}) {
        const BlendPlan plan = planBlend(layoutPicture(output, false, false));
        const std::size_t width = static_cast<std::size_t>(plan.texture.width);
        std::vector<std::uint32_t> source(width * 200);
        for (auto& pixel : source) pixel = 0xFF000000u | (random() & 0xFFFFFFu);
        std::vector<std::uint32_t> texture(width * plan.rows.size());
        blendRows(plan, source.data(), texture.data(), static_cast<int>(width * 4));
        long wrong = 0, blended = 0;
        for (std::size_t y = 0; y < plan.rows.size(); ++y) {
            const BlendTap& tap = plan.rows[y];
            blended += tap.weight != 0;
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint32_t expected = blendPixel(source[tap.first * width + x], source[tap.second * width + x], tap.weight);
                wrong += texture[y * width + x] != expected;
            }
        }
        EXPECT_GT(blended, 0) << output.width << "x" << output.height;
        EXPECT_EQ(wrong, 0) << output.width << "x" << output.height;
    }
}

// Every column blended, at widths larger and smaller than the frame's, whole
// and in parts (the parts' ends at odd places), is blendPixel's blend of its
// tap's columns, and nothing beyond the part is touched.
TEST(RowBlend, EveryBlendedColumnIsThePixelBlendOfItsTap)
{
    std::mt19937 random(1995);
    std::vector<std::uint32_t> rows(320 * 3);
    for (auto& pixel : rows) pixel = 0xFF000000u | (random() & 0xFFFFFFu);
    const struct {
        const char* what;
        std::vector<BlendTap> taps;
    } cases[] = {
        {"1440 wide, the smooth step", linearTaps(320, 4, 1440)},
        {"1280 wide, whole multiples", linearTaps(320, 4, 1280)},
        {"1003 wide", linearTaps(320, 3, 1003)},
        {"200 wide, shrunk", linearTaps(320, 1, 200)},
        {"3840 wide", linearTaps(320, 12, 3840)},
        {"1440 wide, the monitor's look", crtColumns(1440)},
        {"4000 wide, the monitor's look", crtColumns(4000)},
    };
    for (const auto& c : cases) {
        BlendPlan plan;
        plan.columns = c.taps;
        const int width = static_cast<int>(c.taps.size());
        for (const Span span : {Span{0, width}, Span{1, width / 3 + 7}, Span{width / 2 - 5, width / 2 + 4}, Span{width - 3, width}}) {
            SCOPED_TRACE(std::string(c.what) + ", columns " + std::to_string(span.begin) + " to " + std::to_string(span.end));
            const std::size_t pitch = static_cast<std::size_t>(width) + 5;
            std::vector<std::uint32_t> wide(pitch * 3, 0x12345678u);
            blendColumns(plan, rows.data(), 3, wide.data(), static_cast<int>(pitch * 4), span);
            long wrong = 0, touched = 0;
            for (std::size_t y = 0; y < 3; ++y) {
                for (int x = 0; x < static_cast<int>(pitch); ++x) {
                    const std::uint32_t got = wide[y * pitch + static_cast<std::size_t>(x)];
                    if (x < span.begin || x >= span.end) {
                        touched += got != 0x12345678u;
                        continue;
                    }
                    const BlendTap& tap = c.taps[static_cast<std::size_t>(x)];
                    wrong += got != blendPixel(rows[y * 320 + static_cast<std::size_t>(tap.first)],
                                               rows[y * 320 + static_cast<std::size_t>(tap.second)], tap.weight);
                }
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(touched, 0);
        }
    }
}

// --- the monitor's look --------------------------------------------------------

namespace {

// The 320 x 200 frame of one colour, drawn with the monitor's look into a picture this many lines tall.
std::vector<std::uint32_t> crtPicture(const std::vector<std::uint32_t>& frame, int lines)
{
    const CrtPlan plan = planCrt(lines);
    std::vector<std::uint32_t> glow, across;
    blurForGlow(frame.data(), 320, glow, across);
    std::vector<std::uint32_t> picture(320 * static_cast<std::size_t>(lines));
    drawCrt(plan, frame.data(), glow.data(), 320, picture.data(), 320 * 4);
    return picture;
}

int blueOf(std::uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }

}  // namespace

TEST(CrtLook, EveryColourKeepsItsAverage)
{
    for (const int lines : {720, 800, 960, 1080, 1440, 2160, 600, 480, 240, 150}) {
        for (const int level : {0, 1, 30, 128, 200, 254, 255}) {
            const std::uint32_t colour = 0xFF000000u | static_cast<std::uint32_t>(level) << 16 |
                                         static_cast<std::uint32_t>(level / 2) << 8 | static_cast<std::uint32_t>(255 - level);
            const std::vector<std::uint32_t> picture = crtPicture(std::vector<std::uint32_t>(320 * 200, colour), lines);
            for (const int shift : {16, 8, 0}) {
                double sum = 0;
                for (const std::uint32_t pixel : picture) sum += (pixel >> shift) & 0xFF;
                EXPECT_NEAR(sum / static_cast<double>(picture.size()), static_cast<double>((colour >> shift) & 0xFF), 1.0)
                    << lines << " lines, level " << level << ", shift " << shift;
            }
        }
    }
}

namespace {

// The blue of one column of a picture drawn from a frame of one blue level, line by line.
std::vector<int> lineProfile(int level, int lines)
{
    const std::vector<std::uint32_t> picture =
        crtPicture(std::vector<std::uint32_t>(320 * 200, 0xFF000000u | static_cast<std::uint32_t>(level)), lines);
    std::vector<int> profile;
    for (int y = 0; y < lines; ++y) profile.push_back(blueOf(picture[static_cast<std::size_t>(y) * 320 + 7]));
    return profile;
}

}  // namespace

TEST(CrtLook, EachRowIsTwoThinScanlinesWithAFineGapAfterEach)
{
    // 1440 lines: 3.6 for each of the 400 scanlines, two of them to a screen row.
    const int lines = 1440;
    const std::vector<int> profile = lineProfile(60, lines);
    const int peak = *std::max_element(profile.begin(), profile.end());
    EXPECT_GT(peak, 60) << "the lines are no brighter than the colour";
    std::vector<int> brightest, darkest;  // the lines where the profile peaks, and where it dips, top to bottom
    const auto at = [&](int y) { return y < 0 || y >= lines ? -1 : profile[static_cast<std::size_t>(y)]; };
    for (int y = 0; y < lines; ++y) {
        if (at(y) > at(y - 1) && at(y) >= at(y + 1)) brightest.push_back(y);
        if (y > 0 && y + 1 < lines && at(y) < at(y - 1) && at(y) <= at(y + 1)) darkest.push_back(y);
    }
    ASSERT_EQ(brightest.size(), 400u) << "not two bright lines to a screen row";
    ASSERT_GE(darkest.size(), 399u) << "not a gap after every scanline";
    for (int scanline = 0; scanline < 400; ++scanline) {
        SCOPED_TRACE("scanline " + std::to_string(scanline) + " of row " + std::to_string(scanline / 2));
        // The scanlines sit a quarter of one higher than the picture's
        // lines: each bright line within a line of its scanline's centre,
        // each gap of the scanline's lower edge.
        const int bright = brightest[static_cast<std::size_t>(scanline)], dark = darkest[static_cast<std::size_t>(scanline)];
        EXPECT_NEAR(bright + 0.5, (scanline + 0.25) * 3.6, 1.0);
        EXPECT_GE(profile[static_cast<std::size_t>(bright)], peak * 0.85);
        if (scanline == 399) continue;
        EXPECT_NEAR(dark + 0.5, (scanline + 0.75) * 3.6, 1.0);
        EXPECT_LT(profile[static_cast<std::size_t>(dark)] * 2, peak) << "no dark gap";
    }
    // The gaps are fine: more than half of each scanline is lit past half the peak.
    const long lit = std::count_if(profile.begin(), profile.end(), [&](int v) { return 2 * v >= peak; });
    EXPECT_GT(lit, lines / 2);
    EXPECT_LT(lit, lines * 9 / 10);
}

TEST(CrtLook, BrightScanlinesWidenAndWhiteFillsTheGaps)
{
    const auto widthAtHalf = [](const std::vector<int>& lines) {
        const int peak = *std::max_element(lines.begin(), lines.end());
        return std::count_if(lines.begin(), lines.end(), [&](int v) { return 2 * v >= peak; });
    };
    for (const int lines : {800, 1080, 1440, 2160}) {
        SCOPED_TRACE(std::to_string(lines) + " lines");
        const std::vector<int> dim = lineProfile(60, lines), bright = lineProfile(220, lines), white = lineProfile(255, lines);
        EXPECT_LT(*std::min_element(dim.begin(), dim.end()) * 3, *std::max_element(dim.begin(), dim.end())) << "no dark gap";
        EXPECT_LT(widthAtHalf(dim), widthAtHalf(bright)) << "the scanlines do not widen with brightness";
        // (The picture's first and last lines are the edges' gaps.)
        EXPECT_GE(*std::min_element(white.begin() + 2, white.end() - 2), 245) << "white leaves a gap";
    }
}

TEST(CrtLook, BelowTwoLinesAScanlineEveryRowGivesTheSameLightWithoutLines)
{
    for (const int lines : {799, 720, 600, 480, 400, 300, 240, 200}) {
        SCOPED_TRACE(std::to_string(lines) + " lines");
        // A plain colour: every line alike, no scanlines beating against the picture's lines.
        const std::vector<int> flat = lineProfile(130, lines);
        EXPECT_EQ(*std::min_element(flat.begin(), flat.end()), 130);
        EXPECT_EQ(*std::max_element(flat.begin(), flat.end()), 130);
        // One row lit at a time: the light it gives the picture is the same for every row.
        const CrtPlan plan = planCrt(lines);
        std::vector<double> totals;
        std::vector<std::uint32_t> glow, across, picture(320 * static_cast<std::size_t>(lines));
        for (int row = 0; row < 200; ++row) {
            std::vector<std::uint32_t> frame(320 * 200, 0xFF000000u);
            std::fill_n(frame.begin() + row * 320, 320, 0xFF0000C8u);
            blurForGlow(frame.data(), 320, glow, across);
            drawCrt(plan, frame.data(), glow.data(), 320, picture.data(), 320 * 4);
            double total = 0;
            for (int y = 0; y < lines; ++y) total += blueOf(picture[static_cast<std::size_t>(y) * 320 + 7]);
            totals.push_back(total);
        }
        const double expected = 200.0 * lines / 200;  // the row's light, 200, over its share of the lines
        for (int row = 1; row < 199; ++row) EXPECT_NEAR(totals[static_cast<std::size_t>(row)], expected, expected * 0.03) << "row " << row;
        // The edge rows go on beyond the picture's edges and give it a little more.
        for (const int row : {0, 199}) EXPECT_NEAR(totals[static_cast<std::size_t>(row)], expected, expected * 0.1) << "row " << row;
    }
}

TEST(CrtLook, EachColumnsEdgesAreSoftenedSlightly)
{
    for (const int width : {960, 1440, 1280, 2880}) {
        SCOPED_TRACE(std::to_string(width) + " columns");
        const std::vector<BlendTap> taps = crtColumns(width);
        ASSERT_EQ(taps.size(), static_cast<std::size_t>(width));
        // A black column 99 beside a white column 100 (blue 255): the picture's columns across the edge.
        std::vector<int> light;
        for (const BlendTap& tap : taps) {
            const auto blue = [](int column) { return column >= 100 ? 255u : 0u; };
            light.push_back(blueOf(blendPixel(blue(tap.first), blue(tap.second), tap.weight)));
        }
        const double perColumn = width / 320.0;
        const int edge = static_cast<int>(std::lround(100 * perColumn));
        const auto between = std::count_if(light.begin(), light.end(), [](int v) { return v > 0 && v < 255; });
        EXPECT_GE(between, 2) << "a hard edge";
        EXPECT_LE(between, static_cast<long>(std::ceil(0.6 * perColumn)) + 1) << "more than a slight softness";
        EXPECT_TRUE(std::is_sorted(light.begin(), light.end()));
        // The softness sits at the edge: dark to its left, lit to its right.
        const int reach = static_cast<int>(std::ceil(CRT_SOFT_EDGE * perColumn)) + 1;
        EXPECT_EQ(light[static_cast<std::size_t>(edge - reach)], 0);
        EXPECT_EQ(light[static_cast<std::size_t>(edge + reach - 1)], 255);
        // Each screen column's middle shows that column alone; its light is kept on average.
        for (int column : {0, 37, 100, 319}) {
            const BlendTap& middle = taps[static_cast<std::size_t>((column + 0.5) * perColumn)];
            EXPECT_EQ(middle, (BlendTap{column, column, 0})) << "column " << column;
        }
        double share = 0;  // column 100's share of the picture's columns, in columns
        for (const BlendTap& tap : taps) share += ((tap.first == 100) * (256 - tap.weight) + (tap.second == 100) * tap.weight) / 256.0;
        EXPECT_NEAR(share, perColumn, 0.05 * perColumn);
    }
    // At one column for each there is no room to soften.
    const std::vector<BlendTap> unscaled = crtColumns(320);
    for (int x = 0; x < 320; ++x) EXPECT_EQ(unscaled[static_cast<std::size_t>(x)], (BlendTap{x, x, 0}));
}

TEST(CrtLook, ALitPixelGlowsSlightlyIntoItsNeighbours)
{
    std::vector<std::uint32_t> frame(320 * 200, 0xFF000000u);
    frame[100 * 320 + 160] = 0xFFFFFFFFu;
    const std::vector<std::uint32_t> picture = crtPicture(frame, 720);
    const auto at = [&](int x, int y) { return blueOf(picture[static_cast<std::size_t>(y) * 320 + x]); };
    const int centre = 100 * 720 / 200 + 1;  // a line in the middle of row 100
    EXPECT_GT(at(160, centre), 200);
    EXPECT_GT(at(161, centre), 0) << "no glow beside it";
    EXPECT_LT(at(161, centre), at(160, centre) / 4) << "more than a slight glow";
    EXPECT_GT(at(160, centre - 4), 0) << "no glow above it";
    EXPECT_EQ(at(163, centre), 0);
    EXPECT_EQ(at(160, centre + 12), 0);
}

// The vector code (AVX2, NEON) against the plain loop, pixel for pixel, on
// parts of every width up to a vector and beyond, at the row's edges, at
// heights of each kind of plan; a frame whose channels take every value.
TEST(CrtLook, VectorCodeDrawsThePlainLoopsPixels)
{
    std::mt19937 random(32);
    std::vector<std::uint32_t> frame(320 * 200);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const auto v = static_cast<std::uint32_t>(i & 0xFF);
        frame[i] = i < 256 ? 0xFF000000u | v << 16 | (255 - v) << 8 | ((v * 7) & 0xFF) : 0xFF000000u | (random() & 0xFFFFFFu);
    }
    // Lit pixels on black too, for glows of every strength.
    for (std::size_t i = 256; i < frame.size(); i += 3) frame[i] = i % 2 ? 0xFF000000u : 0xFFFFFFFFu;
    std::vector<std::uint32_t> glow, across;
    blurForGlow(frame.data(), 320, glow, across);
    const CrtPlan one = planCrt(1080);
    for (unsigned v = 0; v < 256; ++v) ASSERT_EQ(glowShareOf(v), one.glowShare[v]) << v;

    struct Case {
        int lines;
        Span part, columns;
    };
    const Case cases[] = {
        {1080, {0, 1080}, {0, 320}},  {1080, {0, 1080}, {0, 1}},   {1080, {3, 40}, {0, 7}},          {1080, {3, 40}, {0, 8}},
        {1080, {3, 40}, {0, 9}},      {1080, {500, 540}, {5, 20}}, {1080, {1070, 1080}, {313, 320}}, {1080, {0, 30}, {312, 320}},
        {1080, {40, 80}, {311, 320}}, {1080, {7, 9}, {1, 319}},    {2160, {0, 2160}, {0, 320}},      {2160, {2000, 2160}, {150, 167}},
        {800, {0, 800}, {0, 320}},    {799, {0, 799}, {0, 320}},   {480, {0, 480}, {3, 317}},        {200, {0, 200}, {0, 320}},
        {150, {0, 150}, {0, 320}},    {150, {140, 150}, {9, 25}},  {1024, {0, 1024}, {17, 18}},      {1024, {100, 200}, {16, 32}},
    };
    // The NEON code sums a line's light, the glow's share and a half in 16 bits.
    for (const int lines : {150, 200, 480, 799, 800, 1024, 1080, 1440, 2160}) {
        const CrtPlan plan = planCrt(lines);
        for (const CrtLine& line : plan.lines) {
            const auto most = [&](int table) { return *std::max_element(plan.tables.begin() + table, plan.tables.begin() + table + 256); };
            const int light = most(line.firstTable) + (line.first != line.second ? most(line.secondTable) : 0);
            ASSERT_LE(light + glowShareOf(255) + 128, 65535) << lines << " lines";
        }
    }
    constexpr int PITCH = 330;  // pixels: room beyond the row's end, which must stay untouched
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, lines " + std::to_string(c.part.begin) + "-" + std::to_string(c.part.end) +
                     ", columns " + std::to_string(c.columns.begin) + "-" + std::to_string(c.columns.end));
        const CrtPlan plan = planCrt(c.lines);
        const std::size_t size = static_cast<std::size_t>(c.part.end - c.part.begin) * PITCH;
        std::vector<std::uint32_t> plain(size, 0x12345678u), fastest(size, 0x12345678u);
        drawCrt(plan, frame.data(), glow.data(), 320, plain.data(), PITCH * 4, c.part, c.columns, c.part.begin, LoopCode::plain);
        drawCrt(plan, frame.data(), glow.data(), 320, fastest.data(), PITCH * 4, c.part, c.columns, c.part.begin);
        long wrong = 0;
        for (std::size_t i = 0; i < size; ++i) wrong += plain[i] != fastest[i];
        EXPECT_EQ(wrong, 0);
    }
}

TEST(CrtLook, BeamLightAveragesToTheIntensity)
{
    for (const int v : {0, 10, 100, 255}) EXPECT_NEAR(beamLight(v, 0, 1), v / 255.0, 0.002) << v;
    EXPECT_GT(beamLight(100, 0.4, 0.6), beamLight(100, 0, 0.1)) << "the centre is no brighter than the edge";
    EXPECT_EQ(beamLight(100, 0.5, 0.5), 0);
}

// --- what changed since the last frame -----------------------------------------

TEST(ChangedTiles, EachTilesChangedPartJoinedWithTheChangedTilesBesideIt)
{
    struct Change {
        int x, y;
        std::uint8_t index;
    };
    const struct {
        const char* what;
        std::vector<Change> changes;
        int changedColour;  // -1: no colour changed
        std::vector<Rect> expected;
        std::vector<Rect> halves;  // the changed part of each half tile, to make again
    } cases[] = {
        {"nothing", {}, -1, {}, {}},
        {"one pixel", {{37, 21, 9}}, -1, {{37, 21, 1, 1}}, {{37, 21, 1, 1}}},
        {"two pixels in one tile, one in each half", {{33, 17, 9}, {40, 22, 9}}, -1, {{33, 17, 8, 6}}, {{33, 17, 1, 1}, {40, 22, 1, 1}}},
        {"two pixels in one half", {{33, 17, 9}, {38, 22, 9}}, -1, {{33, 17, 6, 6}}, {{33, 17, 6, 6}}},
        // Tiles 2 and 3 side by side, tile 5 apart, all in the second row of tiles.
        {"tiles side by side",
         {{47, 9, 9}, {48, 12, 9}, {85, 10, 9}},
         -1,
         {{47, 9, 2, 4}, {85, 10, 1, 1}},
         {{47, 9, 1, 1}, {48, 12, 1, 1}, {85, 10, 1, 1}}},
        // Each tile's first half changed, its second not: the tiles are still side by side.
        {"tiles side by side, halves apart", {{32, 3, 9}, {50, 4, 9}}, -1, {{32, 3, 19, 2}}, {{32, 3, 1, 1}, {50, 4, 1, 1}}},
        {"the last tile of a row, the first of the next",
         {{319, 7, 9}, {0, 8, 9}},
         -1,
         {{319, 7, 1, 1}, {0, 8, 1, 1}},
         {{319, 7, 1, 1}, {0, 8, 1, 1}}},
        {"the same row, the next row of tiles", {{5, 7, 9}, {5, 8, 9}}, -1, {{5, 7, 1, 1}, {5, 8, 1, 1}}, {{5, 7, 1, 1}, {5, 8, 1, 1}}},
        {"the last pixel", {{319, 199, 9}}, -1, {{319, 199, 1, 1}}, {{319, 199, 1, 1}}},
        // The frame's only pixels of index 4 look different when its colour changes.
        {"a colour", {}, 4, {{100, 50, 1, 1}, {300, 190, 1, 1}}, {{100, 50, 1, 1}, {300, 190, 1, 1}}},
        {"an index set to what it was", {{100, 50, 4}}, -1, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> last(320 * 200, 1);
        last[50 * 320 + 100] = 4;
        last[190 * 320 + 300] = 4;
        std::vector<std::uint8_t> frame = last;
        for (const Change& change : c.changes) frame[static_cast<std::size_t>(change.y) * 320 + change.x] = change.index;
        bool changedColours[256] = {};
        if (c.changedColour >= 0) changedColours[c.changedColour] = true;
        const bool* colours = c.changedColour >= 0 ? changedColours : nullptr;
        EXPECT_EQ(changedTiles(last.data(), frame.data(), colours), c.expected);
        const std::vector<Rect> halves = changedHalfTiles(last.data(), frame.data(), colours);
        EXPECT_EQ(halves, c.halves);
        EXPECT_EQ(joinedTiles(halves), c.expected);
    }
}

TEST(ChangedTiles, AChangedPixelReachesWhatTheSmoothStepAndTheGlowBlendItInto)
{
    // 960 x 720: columns exact three times, rows 3.6 lines each, blended.
    const PictureLayout layout = layoutPicture({960, 720}, false, false);
    const PictureMaker plain = pictureMaker(layout, false, true);
    const PictureMaker crt = pictureMaker(layout, true, true);
    // Column 10 is texture columns 30-32; row 10 the lines whose taps take it: 35-39.
    EXPECT_EQ(textureReach(plain, {10, 10, 1, 1}), (Rect{30, 35, 3, 5}));
    // With the monitor's look a pixel's softened edges reach a column
    // further either side (29-33), and the glow lights its neighbours too,
    // columns 9 and 11 with theirs: 26-36, and the rows around.
    const Rect lit = textureReach(crt, {10, 10, 1, 1});
    EXPECT_EQ(lit.x, 26);
    EXPECT_EQ(lit.width, 11);
    EXPECT_LE(lit.y, 32);
    EXPECT_GE(lit.y + lit.height, 43);
    // A shrunk picture leaves some of the frame's columns out altogether.
    const PictureMaker small = pictureMaker(layoutPicture({100, 75}, false, false), false, true);
    long unseen = 0;
    for (int x = 0; x < 320; ++x) unseen += textureReach(small, {x, 0, 1, 1}).width == 0;
    EXPECT_GT(unseen, 0);
}

TEST(ChangedTiles, OverlappingReachesOfNeighboursAreMadeOnceAndTheRestEachOnItsOwn)
{
    const PictureMaker crt = pictureMaker(layoutPicture({960, 720}, false, false), true, true);
    const auto reach = [&](const Rect& part) { return textureReach(crt, part); };
    const auto box = [](const Rect& a, const Rect& b) {
        const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
        return Rect{left, top, std::max(a.x + a.width, b.x + b.width) - left, std::max(a.y + a.height, b.y + b.height) - top};
    };
    const Rect leftHalf{6, 2, 2, 2}, rightHalf{8, 2, 2, 2}, farOff{100, 100, 1, 1}, lowerCorner{8, 7, 1, 1}, diagonal{11, 10, 1, 1};
    struct Case {
        const char* what;
        std::vector<Rect> frameParts;
        std::vector<Rect> made;
    } cases[] = {
        {"nothing changed", {}, {}},
        {"side by side, their glows overlapping: one part", {leftHalf, rightHalf}, {box(reach(leftHalf), reach(rightHalf))}},
        {"far apart: each on its own", {leftHalf, farOff}, {reach(leftHalf), reach(farOff)}},
        // Their reaches overlap only at a corner: the box around both would
        // make more than the two do.
        {"touching only at a corner: each on its own", {lowerCorner, diagonal}, {reach(lowerCorner), reach(diagonal)}},
        {"three in a row: one part",
         {leftHalf, rightHalf, {10, 2, 2, 2}},
         {box(box(reach(leftHalf), reach(rightHalf)), reach({10, 2, 2, 2}))}},
    };
    const Rect a = reach(lowerCorner), b = reach(diagonal);
    ASSERT_TRUE(a.x + a.width > b.x && a.y + a.height > b.y) << "the two corners overlap";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(partsToMake(crt, c.frameParts), c.made);
    }
}
