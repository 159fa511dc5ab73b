// The display layer and the backdrop.
#include <gtest/gtest.h>

#include <algorithm>

#include "display_fixture.h"

// The show's rooms (show/, particles/, projection/, display/) are what these test.
using namespace show;

TEST(Display, StartsWithAClearWorkFrameAndJoinsTheExitChain)
{
    DisplayFixture f;
    EXPECT_TRUE(std::all_of(f.display.workBuffer, f.display.workBuffer + FRAME_BYTES, [](std::uint8_t b) { return b == 0; }));
    // Two whole blocks are claimed, one for the work frame and one for the backdrop, each with its
    // spare byte past the visible 64000.
    EXPECT_EQ(f.machine.heap.used, 2u * FRAME_BLOCK_BYTES);
    ASSERT_TRUE(static_cast<bool>(f.machine.exitHandlerSlot));
    presentFrame(f.display);
    EXPECT_TRUE(std::all_of(f.machine.vga.displayMemory.begin(), f.machine.vga.displayMemory.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(Display, ReleaseReturnsBothBlocksAndRestoresThePreviousHandler)
{
    pc::Pc machine;
    static int previousCalls;
    // The static lets the captureless handler count, but it outlives the test body, so a repeated
    // run has to start again from zero.
    previousCalls = 0;
    machine.exitHandlerSlot = [] { ++previousCalls; };
    Display display{machine, nullptr, nullptr, nullptr, {}};
    initDisplay(display);
    pc::ExitHandler ours = std::move(machine.exitHandlerSlot);
    // The slot is emptied before our handler runs, so a handler found there afterwards can only
    // have been put back by the release.
    machine.exitHandlerSlot = nullptr;
    ours();
    EXPECT_EQ(machine.heap.used, 0u);
    ASSERT_TRUE(static_cast<bool>(machine.exitHandlerSlot));
    machine.exitHandlerSlot();
    EXPECT_EQ(previousCalls, 1);
}

TEST(Display, PlotPixelOffsetsWrapRowsAndStayInsideTheBlock)
{
    // The offset is y * 320 + x with no clipping by column: (-1, 10) gives 3199, the last pixel of
    // row 9, and (320, 10) gives 3520, the first of row 11. (0, 200) lands on 64000, the spare
    // byte.
    const struct {
        int x, y, offset;
    } inside[] = {
        {0, 0, 0}, {319, 199, 63999}, {-1, 10, 3199}, {320, 10, 3520}, {0, 200, 64000},
    };
    for (const auto& c : inside) {
        DisplayFixture f;
        plotPixel(f.display, static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y), 77);
        EXPECT_EQ(f.work(c.offset), 77) << c.x << "," << c.y;
        EXPECT_EQ(std::count(f.display.workBuffer, f.display.workBuffer + FRAME_BLOCK_BYTES, 77), 1);
    }
    // Beyond the block nothing is written (the sanitizer build would catch a store).
    const struct {
        // (1, 200) gives 64001, the first offset refused. (0, 300) gives 96000, which cut to 16
        // bits would be 30464, inside the picture, so the zero count also rules out such a wrap.
        int x, y;
    } outside[] = {{1, 200}, {182, 200}, {-1, 0}, {0, -1}, {0, 300}};
    for (const auto& c : outside) {
        DisplayFixture f;
        plotPixel(f.display, static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y), 77);
        EXPECT_EQ(std::count(f.display.workBuffer, f.display.workBuffer + FRAME_BLOCK_BYTES, 77), 0) << c.x << "," << c.y;
    }
}

TEST(Display, LaterPlotWinsAndTheSpareByteIsNeverShownOrRestored)
{
    DisplayFixture f;
    buildBackground(f.display);
    restoreBackground(f.display);
    plotPixel(f.display, 5, 5, 1);
    plotPixel(f.display, 5, 5, 2);
    EXPECT_EQ(f.work(5 * 320 + 5), 2);
    plotPixel(f.display, 0, 200, 9);
    restoreBackground(f.display);
    // The backdrop holds 0 at this offset, so a restore that copied the whole block would have
    // wiped the 9.
    EXPECT_EQ(f.work(64000), 9);
    presentFrame(f.display);
    // The plot at (5, 5) is gone as well, because the second restore overwrote the visible part of
    // the work frame.
    EXPECT_TRUE(std::equal(f.machine.vga.displayMemory.begin(), f.machine.vga.displayMemory.end(), f.display.backgroundBuffer));
}

TEST(Display, PresentingTwiceShowsTheSamePictureAndCountsTwoFrames)
{
    DisplayFixture f;
    buildBackground(f.display);
    restoreBackground(f.display);
    presentFrame(f.display);
    const auto first = f.machine.vga.displayMemory;
    presentFrame(f.display);
    EXPECT_EQ(f.machine.vga.displayMemory, first);
    EXPECT_EQ(f.machine.frameNumber, 2);
}

TEST(Display, PaletteEntryGoesThroughTheDacPorts)
{
    DisplayFixture f;
    setPaletteEntry(f.display, 50, 1, 2, 3);
    EXPECT_EQ(f.machine.vga.dac[50], (pc::DacColour{1, 2, 3}));
    // The write index moves on by itself once an entry's third component is written, so
    // consecutive entries need no new index.
    EXPECT_EQ(f.machine.vga.dacWriteIndex, 51);
}

TEST(Background, BlackBandOverABlueRamp)
{
    DisplayFixture f;
    buildBackground(f.display);
    const Frame b = f.display.backgroundBuffer;
    EXPECT_TRUE(std::all_of(b, b + 16000, [](std::uint8_t v) { return v == 0; }));
    EXPECT_EQ(b[64000], 0);
    EXPECT_EQ(b[16000], 50);
    EXPECT_EQ(b[63999], 199);
    // Each row from 50 down is filled with its own number as colour, so the palette alone makes
    // the ramp.
    for (int y = 50; y < 200; ++y) {
        EXPECT_TRUE(std::all_of(b + y * 320, b + y * 320 + 320, [y](std::uint8_t v) { return v == y; })) << y;
    }
    // Blue is (index - 50) / 4 in whole numbers: 53 gives 0, 54 gives 1, and 199 gives 149 / 4 =
    // 37.
    const struct {
        int index, blue;
    } ramp[] = {{50, 0}, {53, 0}, {54, 1}, {57, 1}, {58, 2}, {197, 36}, {198, 37}, {199, 37}};
    for (const auto& [index, blue] : ramp) {
        EXPECT_EQ(f.machine.vga.dac[static_cast<std::size_t>(index)], (pc::DacColour{0, 0, static_cast<std::uint8_t>(blue)})) << index;
    }
    EXPECT_EQ(f.machine.vga.dac[0], (pc::DacColour{0, 0, 0}));
    EXPECT_EQ(f.machine.vga.dac[200], pc::defaultPalette()[200]);  // entries past the ramp untouched
}
