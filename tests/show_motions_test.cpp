// The formations' own motions and target changes, run on a prepared show.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "particles/banner.h"
#include "prepared_show.h"
#include "show/kept_wave.h"
#include "show/motions.h"
#include "show/target_changes.h"
#include "show_run.h"

// The show's rooms (show/, particles/, projection/, display/) are what these test.
using namespace show;

namespace {

// Runs single motions and target changes on particles set up by hand, then the whole show once. A
// motion moves the positions in place and advances the machine's frame number, which is how the
// tests measure its length; scripted key presses are tied to that same number. The target changes
// rework the loaded banner targets, and the tests read the resulting heights and radii. The last
// test goes through runShow and compares picture hashes by formation.
bool anglesWithinTurn(const ParticleArray& positions)
{
    // 360 is let through as well as 0, because a spin can leave an angle standing there for a
    // frame.
    return std::all_of(positions.begin(), positions.end(), [](const Particle& p) { return p.angle >= 0 && p.angle <= 360; });
}

}  // namespace

TEST(Motions, WideningSpinFromTheTallBannerTakesOneHundredFrames)
{
    PreparedShow s;
    loadBannerTargets(s.show.particles);
    stretchTargets(s.show.particles);
    s.show.particles.positions = s.show.particles.targets;
    // A copy, since the motion overwrites the positions and the checks need each particle's
    // starting angle and height.
    const ParticleArray start = s.show.particles.positions;
    wideningSpinFrames(s.show);
    EXPECT_EQ(s.machine.frameNumber, 100);
    for (std::size_t i = 0; i < start.size(); ++i) {
        const Particle& p = s.show.particles.positions[i];
        EXPECT_EQ(p.radius, 150);
        // A particle that starts at 30 degrees ends at 730 % 360 = 10.
        EXPECT_EQ(p.angle, (start[i].angle + 700) % 360);  // 20 degrees short of a whole second turn
        EXPECT_EQ(p.height, start[i].height);
        EXPECT_GE(p.angle, 0);
        // Stricter than anglesWithinTurn: after this motion an angle of 360 is not allowed.
        EXPECT_LE(p.angle, 359);
    }
}

TEST(Motions, SpinRunsOneHundredSeventyFiveFramesOrStopsOnAKey)
{
    PreparedShow s;
    loadBannerTargets(s.show.particles);
    s.show.particles.positions = s.show.particles.targets;
    // One degree short of the full turn, so the range check also covers a particle that wraps near
    // the start.
    s.show.particles.positions[0].angle = 359;
    spinFrames(s.show);
    EXPECT_EQ(s.machine.frameNumber, 175);
    EXPECT_TRUE(anglesWithinTurn(s.show.particles.positions));

    // Presses are keyed by the machine's running frame number, which the second spin does not
    // restart: 175 + 3 makes it end at 178.
    s.machine.keyScript.presses.emplace(s.machine.frameNumber + 3, pc::characterKey(32));
    spinFrames(s.show);
    EXPECT_EQ(s.machine.frameNumber, 178);
    EXPECT_TRUE(pc::keyWaiting(s.machine));  // the key is left waiting
}

TEST(Motions, SpinAngleMayStandAtThreeSixtyForAFrame)
{
    PreparedShow s;
    s.show.particles.positions[0].angle = 358;
    // The key ends the spin after its first frame, while the angle still stands at 360 and before
    // a later frame can wrap it.
    s.machine.keyScript.presses.emplace(1, pc::characterKey(32));
    spinFrames(s.show);
    EXPECT_EQ(s.show.particles.positions[0].angle, 360);
}

TEST(Motions, FlickerTakesEveryWaitingKeyWhenItEnds)
{
    PreparedShow s;
    s.machine.keyScript.presses.emplace(3, pc::extendedKey(72));
    // A second key on the same frame shows that the flicker empties the keyboard, where taking
    // just the key that ended it would leave one waiting.
    s.machine.keyScript.presses.emplace(3, pc::characterKey(13));
    const std::uint32_t seedBefore = s.show.random.randomSeed;
    flickerFrames(s.show);
    EXPECT_EQ(s.machine.frameNumber, 3);
    EXPECT_FALSE(pc::keyWaiting(s.machine));
    // A twin generator started from the same seed makes three draws, one for each frame run; a
    // missing or an extra draw would leave the seeds apart.
    RandomGenerator expected{seedBefore};
    for (int i = 0; i < 3; ++i) randomBelow(expected, 3);
    EXPECT_EQ(s.show.random.randomSeed, expected.randomSeed);  // one draw per frame
}

TEST(TargetChanges, HeightsOfTheBannerTransformations)
{
    Particles particles;
    const auto heightsOf = [&](void (*change)(Particles&)) {
        // Loading the banner afresh keeps one change from building on the one before.
        loadBannerTargets(particles);
        change(particles);
        std::vector<int> heights;
        for (const Particle& t : particles.targets) heights.push_back(t.height);
        std::sort(heights.begin(), heights.end());
        // unique drops only neighbouring duplicates, so the heights have to be sorted first.
        heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
        return heights;
    };
    EXPECT_EQ(heightsOf(stretchTargets), (std::vector<int>{35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85}));
    EXPECT_EQ(heightsOf(invertTargets), (std::vector<int>{24, 30, 36, 42, 48, 54, 60, 66, 72, 78, 84}));
    EXPECT_EQ(heightsOf(flattenTargets), (std::vector<int>{100}));
    // Reads what the flattening just above left in particles, so it must stay directly after that
    // call.
    EXPECT_TRUE(std::all_of(particles.targets.begin(), particles.targets.end(), [](const Particle& t) { return t.radius == 150; }));
}

TEST(TargetChanges, WaveFollowsASineOfTheParticleIndex)
{
    Particles particles;
    loadBannerTargets(particles);
    waveTargets(particles);
    const struct {
        std::size_t index;
        // The heights fit 50 plus ten times sin(index / 20), with the product cut toward zero:
        // index 10 gives 4.79 and so 54, index 63 gives -0.08 and so 50, index 94 gives -9.999 and
        // so 41.
        int height;
    } cases[] = {{0, 50}, {10, 54}, {31, 59}, {63, 50}, {94, 41}, {246, 48}};
    for (const auto& [index, height] : cases) EXPECT_EQ(particles.targets[index].height, height) << index;
}

// The wave's kept sines are what glibc gives on x86-64 for i / 20, bit for
// bit: every build takes them instead of its own library's.
TEST(TargetChanges, TheWavesKeptSinesAreGlibcsOwn)
{
#if defined(__x86_64__) && defined(__GLIBC__)
    for (int i = 0; i < PARTICLE_COUNT; ++i) {
        volatile double x = static_cast<double>(i) / 20;  // computed at run time, by the library
        // Comparing the bits catches a difference in the last place and also tells 0.0 from -0.0,
        // which == on doubles would not.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(KEPT_WAVE_SINES[static_cast<std::size_t>(i)]), std::bit_cast<std::uint64_t>(std::sin(x)))
            << i;
    }
#else
    GTEST_SKIP() << "the kept sines are glibc's on x86-64";
#endif
}

TEST(Show, FormationsWithTheSameTargetsComeToRestOnTheSamePicture)
{
    // Hashes have to be asked for, or the records would hold empty strings and the pictures could
    // not be told apart.
    const ShowRun run = runShow(hashed(pressedAfter(477)));
    const auto lastOf = [&](int formation) {
        std::string hash;
        for (const FrameRecord& f : run.frames) {
            // Overwritten on each match, so the formation's last frame is what remains.
            if (f.formation == formation) hash = f.hash;
        }
        return hash;
    };
    EXPECT_EQ(lastOf(3), lastOf(6));
    EXPECT_EQ(lastOf(5), lastOf(7));
    // Shows that the equal pairs above are not equal merely because the formations rest on one
    // common picture.
    EXPECT_NE(lastOf(3), lastOf(5));
    // A formation at rest ends with a frame in which nothing moved.
    const auto& f = run.frames;
    for (int formation : {1, 2, 3, 5, 6, 7, 8, 9, 11, 12}) {
        const auto last = std::find_if(f.rbegin(), f.rend(), [&](const FrameRecord& r) { return r.formation == formation; });
        ASSERT_NE(last, f.rend());
        // The search runs backwards, so std::next of the last frame is the frame shown just before
        // it.
        EXPECT_EQ(last->hash, std::next(last)->hash) << formation;
    }
}
