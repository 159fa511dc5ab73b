// The trigonometric tables, the particle colours and the stamps.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>

#include "display_fixture.h"
#include "projection/kept_degrees.h"
#include "projection/particle_colours.h"
#include "projection/stamps.h"

// The show's rooms (show/, particles/, projection/, display/) are what these test.
using namespace show;

TEST(TrigTables, ValuesAndSymmetries)
{
    DisplayFixture f;
    buildTrigTables(f.trig, f.display);
    const auto& s = f.trig.sinTable;
    const auto& c = f.trig.cosTable;
    EXPECT_EQ(s[0], 0.0);
    EXPECT_EQ(c[0], 1.0);
    EXPECT_DOUBLE_EQ(s[90], 1.0);
    EXPECT_DOUBLE_EQ(s[270], -1.0);
    EXPECT_DOUBLE_EQ(c[180], -1.0);
    EXPECT_NEAR(s[45], 0.70710678, 1e-8);
    EXPECT_NEAR(c[45], 0.70710678, 1e-8);
    // The library's own last bits are kept: sin 30 degrees is just under a half.
    EXPECT_EQ(s[30], 0.49999999999999994);
    EXPECT_DOUBLE_EQ(c[60], 0.5);
    for (int i = 0; i < 360; ++i) {
        EXPECT_NEAR(c[static_cast<std::size_t>(i)], s[static_cast<std::size_t>((i + 90) % 360)], 1e-15) << i;
        if (i > 0) {
            EXPECT_NEAR(s[static_cast<std::size_t>(i)], -s[static_cast<std::size_t>(360 - i)], 1e-15) << i;
        }
    }
}

// The tables every build draws with are the kept values, whatever the
// system's own library would round; and the kept values are what glibc
// gives on x86-64 for (i * pi) / 180, bit for bit. Elsewhere the library
// may differ in a last bit (32-bit ARM's in three entries): that is why
// they are kept.
TEST(TrigTables, AreTheKeptValuesAndTheKeptValuesAreGlibcsOwn)
{
    DisplayFixture f;
    buildTrigTables(f.trig, f.display);
    for (int i = 0; i < 360; ++i) {
        const auto at = static_cast<std::size_t>(i);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(f.trig.sinTable[at]), std::bit_cast<std::uint64_t>(KEPT_SIN_DEGREES[at])) << "sin " << i;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(f.trig.cosTable[at]), std::bit_cast<std::uint64_t>(KEPT_COS_DEGREES[at])) << "cos " << i;
    }
#if defined(__x86_64__) && defined(__GLIBC__)
    for (int i = 0; i < 360; ++i) {
        volatile double radians = (static_cast<double>(i) * std::numbers::pi) / 180;  // computed at run time, by the library
        const auto at = static_cast<std::size_t>(i);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(KEPT_SIN_DEGREES[at]), std::bit_cast<std::uint64_t>(std::sin(radians))) << "sin " << i;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(KEPT_COS_DEGREES[at]), std::bit_cast<std::uint64_t>(std::cos(radians))) << "cos " << i;
    }
#endif
}

TEST(TrigTables, GiveTheParticleColoursAndTouchNoOtherSlot)
{
    DisplayFixture f;
    buildBackground(f.display);
    const pc::Palette before = f.machine.vga.dac;
    buildTrigTables(f.trig, f.display);
    // clang-format off
    const std::map<int, pc::DacColour> colours = {
        {UPRIGHT_CENTRE_COLOUR, {40, 40, 63}}, {UPRIGHT_ARM_COLOUR, {20, 20, 53}}, {UPRIGHT_CORNER_COLOUR, {0, 0, 43}},
        {REFLECTION_ARM_COLOUR, {5, 5, 30}},   {REFLECTION_CENTRE_COLOUR, {10, 10, 43}},
    };
    // clang-format on
    for (int i = 0; i < 256; ++i) {
        const auto found = colours.find(i);
        EXPECT_EQ(f.machine.vga.dac[static_cast<std::size_t>(i)],
                  found == colours.end() ? before[static_cast<std::size_t>(i)] : found->second)
            << i;
    }
}

TEST(Projection, TruncatesInTheOrderTheShowDoes)
{
    DisplayFixture f;
    buildTrigTables(f.trig, f.display);
    const struct {
        Particle particle;
        int screenX, depthOffset, uprightRow, reflectionRow;
    } cases[] = {
        {{0, 0, 160, 100}, 160, 0, 100, 100},    {{50, 45, 160, 60}, 195, 7, 67, 147},   {{50, 405, 160, 60}, 195, 7, 67, 147},
        {{50, 765, 160, 60}, 195, 7, 67, 147},   {{50, 225, 160, 60}, 124, -7, 53, 133},  // the sum 124.64 is truncated, not the product
        {{13, 100, 160, 80}, 157, 2, 82, 122},   {{13, 300, 160, 80}, 166, -2, 78, 118},  // P = -11 divides toward zero
        {{7, 200, 160, 50}, 153, 0, 50, 150},    {{149, 89, 160, 30}, 162, 29, 59, 199}, {{50, 360, 160, 60}, 210, 0, 60, 140},
        {{50, -90, 160, 60}, 160, -10, 50, 130},  // a negative angle is reduced into the table
    };
    for (const auto& c : cases) {
        const Projection p = projectParticle(f.trig, c.particle);
        EXPECT_EQ(p.screenX, c.screenX) << c.particle.radius << "/" << c.particle.angle;
        EXPECT_EQ(p.depthOffset, c.depthOffset) << c.particle.radius << "/" << c.particle.angle;
        EXPECT_EQ(p.uprightRow, c.uprightRow) << c.particle.radius << "/" << c.particle.angle;
        EXPECT_EQ(p.reflectionRow, c.reflectionRow) << c.particle.radius << "/" << c.particle.angle;
    }
}

namespace {

// Which offsets of the work frame a stamp changed, and to which colour.
std::map<int, int> stampedPixels(void (*stamp)(Display&, const TrigTables&, Particle), Particle particle)
{
    DisplayFixture f;
    buildTrigTables(f.trig, f.display);
    std::fill(f.display.workBuffer, f.display.workBuffer + FRAME_BLOCK_BYTES, 0xEE);
    stamp(f.display, f.trig, particle);
    std::map<int, int> changed;
    for (int offset = 0; offset < FRAME_BLOCK_BYTES; ++offset) {
        if (f.work(offset) != 0xEE) changed[offset] = f.work(offset);
    }
    return changed;
}

int at(int x, int y) { return y * 320 + x; }

}  // namespace

TEST(Stamps, UprightIsThreeShadesInAThreeByThreeBlock)
{
    const std::map<int, int> expected = {
        {at(195, 67), 10}, {at(195, 68), 11}, {at(195, 66), 11}, {at(196, 67), 11}, {at(194, 67), 11},
        {at(194, 66), 12}, {at(196, 68), 12}, {at(194, 68), 12}, {at(196, 66), 12},
    };
    EXPECT_EQ(stampedPixels(stampUpright, {50, 45, 160, 60}), expected);
}

TEST(Stamps, ReflectionIsAPlusOfTwoShadesMirroredAboutTheMiddleRow)
{
    const std::map<int, int> expected = {
        {at(195, 147), 14}, {at(195, 148), 13}, {at(195, 146), 13}, {at(196, 147), 13}, {at(194, 147), 13},
    };
    EXPECT_EQ(stampedPixels(stampReflection, {50, 45, 160, 60}), expected);
}

TEST(Stamps, AReflectionArmBelowTheFrameIsDroppedNotWrittenPastTheBlock)
{
    // Row 200 at column 162 lies past the block's spare byte.
    const std::map<int, int> pixels = stampedPixels(stampReflection, {149, 89, 160, 30});
    EXPECT_EQ(pixels.size(), 4u);
    EXPECT_EQ(pixels.count(at(162, 200)), 0u);
    EXPECT_EQ(pixels.at(at(162, 199)), 14);
}

TEST(Stamps, AtTheLeftEdgeTheArmWrapsToThePreviousRow)
{
    // radius 160 at angle 180: column 0, so the left arm lands on column 319 of the row above.
    const std::map<int, int> pixels = stampedPixels(stampReflection, {160, 180, 160, 100});
    EXPECT_EQ(pixels.at(at(0, 100)), 14);
    EXPECT_EQ(pixels.at(at(319, 99)), 13);
}
