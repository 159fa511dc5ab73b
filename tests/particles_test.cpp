// The particle model: the morph step, the random generator, the scatter and
// the banner.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "particles/banner.h"
#include "particles/morph.h"
#include "particles/random.h"
#include "particles/scatter.h"

// The show's rooms (show/, particles/, projection/, display/) are what these test.
using namespace show;

namespace {

// Every value a field takes from `from` until it stands on `to`.
std::vector<int> morphPath(int from, int to)
{
    std::vector<int> path;
    auto value = static_cast<std::int16_t>(from);
    // The start value is not recorded but the arriving one is, so equal ends give an empty path.
    // The cap of 100 steps makes a step that never arrives fail the comparison instead of hanging
    // the test.
    for (int step = 0; step < 100 && value != to; ++step) {
        value = morphField(value, static_cast<std::int16_t>(to));
        path.push_back(value);
    }
    return path;
}

}  // namespace

TEST(Morph, FieldsApproachTheirTargetsAsTheShowExpects)
{
    // These paths fit one rule: (4 x value + target) / 5, cut toward zero, then one more toward
    // the target unless the quotient already equals it. From 0 to 150 that is 150 / 5 = 30, then
    // 31; from 11 to 10 it is 54 / 5 = 10, which stays. Without the extra one, 0 would never leave
    // for a target of 4 or less.
    const struct {
        int from, to;
        std::vector<int> path;
    } cases[] = {
        {9, 10, {10}},
        {11, 10, {10}},
        {-1, 0, {0}},
        {0, -1, {-1}},
        {0, 150, {31, 55, 75, 91, 103, 113, 121, 127, 132, 136, 139, 142, 144, 146, 147, 148, 149, 150}},
        {150, 0, {119, 94, 74, 58, 45, 35, 27, 20, 15, 11, 7, 4, 2, 0}},
        {0, 5, {2, 3, 4, 5}},
        {5, 0, {3, 1, 0}},
        {-10, 0, {-7, -4, -2, 0}},
        {0, -10, {-3, -5, -7, -8, -9, -10}},
    };
    for (const auto& c : cases) EXPECT_EQ(morphPath(c.from, c.to), c.path) << c.from << " -> " << c.to;
}

TEST(Morph, AngleIsInterpolatedAsAPlainNumber)
{
    // No short way round through 360: the angle falls from 350 to 10, the first step being (1,400
    // + 10) / 5 = 282, less one.
    const std::vector<int> path = morphPath(350, 10);
    ASSERT_EQ(path.size(), 18u);
    EXPECT_EQ(std::vector<int>(path.begin(), path.begin() + 5), (std::vector<int>{281, 225, 181, 145, 117}));
}

TEST(Morph, SumWrapsInSixteenBits)
{
    // 4 x 10,000 + 0 = 40,000 wraps to -25,536, and -25,536 / 5 = -5,107.
    EXPECT_EQ(morphField(10000, 0), -5107 + 1);
}

TEST(Morph, OnlyAStepThatMovesClearsAllSettled)
{
    Particles particles;
    particles.positions[3] = particles.targets[3] = Particle{50, 100, 160, 60};
    // The flag is raised by hand, since a step can lower it but does not raise it.
    particles.allSettled = true;
    morphParticle(particles, 3);
    EXPECT_TRUE(particles.allSettled);
    EXPECT_EQ(particles.positions[3], (Particle{50, 100, 160, 60}));

    // One apart is covered in a single step: (4 x 60 + 61) / 5 = 60, then one more gives 61.
    particles.targets[3].height = 61;
    morphParticle(particles, 3);
    EXPECT_FALSE(particles.allSettled);  // the step that arrives still counts as a move
    EXPECT_EQ(particles.positions[3].height, 61);
    EXPECT_EQ(particles.targets[3].height, 61);
}

TEST(Random, StatesAndDrawsFromTheStart)
{
    RandomGenerator generator;
    EXPECT_EQ(randomBelow(generator, 359), 0);  // the first draw is 0 whatever n is
    EXPECT_EQ(generator.randomSeed, 1u);
    // Every draw advances the state by the same rule whatever its limit: state x 134,775,813 + 1,
    // modulo 2^32. The states therefore run 0, 1, 134,775,814 and so on.
    randomBelow(generator, 1);
    EXPECT_EQ(generator.randomSeed, 134775814u);
    EXPECT_EQ(randomBelow(generator, 1), 0);
    EXPECT_EQ(generator.randomSeed, 3698175007u);
    EXPECT_EQ(randomBelow(generator, 0), 0);
}

TEST(Scatter, FirstScatterOfEveryRun)
{
    Particles particles;
    RandomGenerator generator;
    scatterTargets(particles, generator);
    // The state depends only on how many draws were made, so this pins their number; the targets
    // below pin their order and limits. In the first target the opening draw of 0 leaves the
    // height at its lowest, 30, and the third state, about 0.861 of 2^32, gives the angle 310.
    EXPECT_EQ(generator.randomSeed, 2865469101u);
    EXPECT_EQ(particles.targets[0], (Particle{5, 310, 160, 30}));
    EXPECT_EQ(particles.targets[1], (Particle{41, 242, 160, 44}));
    EXPECT_EQ(particles.targets[2], (Particle{25, 134, 160, 52}));

    std::set<std::tuple<int, int, int>> distinct;
    // The minima start above and the maxima at or below anything a target holds, so the first
    // particle replaces them.
    int minHeight = 1000, maxHeight = 0, minRadius = 1000, maxRadius = 0, minAngle = 1000, maxAngle = 0;
    for (const Particle& t : particles.targets) {
        distinct.insert({t.radius, t.angle, t.height});
        EXPECT_EQ(t.centreX, 160);
        minHeight = std::min<int>(minHeight, t.height), maxHeight = std::max<int>(maxHeight, t.height);
        minRadius = std::min<int>(minRadius, t.radius), maxRadius = std::max<int>(maxRadius, t.radius);
        minAngle = std::min<int>(minAngle, t.angle), maxAngle = std::max<int>(maxAngle, t.angle);
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(PARTICLE_COUNT));
    EXPECT_EQ(std::tie(minHeight, maxHeight), std::make_tuple(30, 99));
    EXPECT_EQ(std::tie(minRadius, maxRadius), std::make_tuple(1, 149));
    EXPECT_EQ(std::tie(minAngle, maxAngle), std::make_tuple(2, 359));
    EXPECT_TRUE(particles.positions == ParticleArray{});  // positions are left alone
}

TEST(Scatter, FromTheStartEveryTargetIsReachedAfterTwentyOneSteps)
{
    Particles particles;
    RandomGenerator generator;
    scatterTargets(particles, generator);
    int steps = 0;
    for (bool moved = true; moved; ++steps) {
        // Raised before every pass, because one moving particle is enough to lower it and nothing
        // in the pass raises it again. The longest way sets the count: an angle going from 0 to
        // 359 needs 21 steps.
        particles.allSettled = true;
        for (std::int16_t i = 0; i < PARTICLE_COUNT; ++i) morphParticle(particles, i);
        moved = !particles.allSettled;
    }
    EXPECT_EQ(steps, 22);  // 21 steps that move, one that finds every particle at rest
    EXPECT_TRUE(particles.positions == particles.targets);
}

TEST(Banner, RecordsInColumnOrder)
{
    Particles particles;
    // Filled with values the banner does not use, so that a record the load skips shows up in the
    // radius and centre checks below.
    for (Particle& t : particles.targets) t = Particle{1, 2, 3, 4};
    loadBannerTargets(particles);
    const auto& t = particles.targets;
    // Pairs of angle and height. The angle falls by two from one column to the next, and within a
    // column the height rises.
    const std::vector<std::pair<int, int>> first = {{156, 51}, {156, 52}, {156, 53}, {156, 54}, {154, 51}, {154, 52}};
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ((std::pair<int, int>{t[i].angle, t[i].height}), first[i]) << i;
    }
    // The last column has a hole at 59, so heights cannot be taken as consecutive.
    const std::vector<int> lastHeights = {55, 56, 57, 58, 60, 61};
    for (std::size_t i = 0; i < lastHeights.size(); ++i) {
        EXPECT_EQ(t[241 + i].angle, 36);
        EXPECT_EQ(t[241 + i].height, lastHeights[i]);
    }

    std::set<std::pair<int, int>> cells;
    for (const Particle& record : t) {
        EXPECT_EQ(record.radius, 50);
        EXPECT_EQ(record.centreX, 160);
        EXPECT_GE(record.height, 51);
        EXPECT_LE(record.height, 61);
        cells.insert({record.angle, record.height});
    }
    // No two records share a cell, so every particle adds a point of its own to the banner.
    EXPECT_EQ(cells.size(), static_cast<std::size_t>(PARTICLE_COUNT));
    for (const int dark : {142, 140, 124, 122, 106, 104, 92, 90, 88, 86, 70, 68, 52, 50}) {
        EXPECT_TRUE(std::none_of(t.begin(), t.end(), [dark](const Particle& p) { return p.angle == dark; })) << dark;
    }
}

TEST(Banner, EveryLoadRestoresTheSameRecords)
{
    Particles particles;
    loadBannerTargets(particles);
    const ParticleArray banner = particles.targets;
    // Spoils the targets in place; the copy taken above is unaffected. A second load must write
    // every height afresh, not rely on what the first one left.
    for (Particle& t : particles.targets) t.height = static_cast<std::int16_t>(t.height * 5);
    loadBannerTargets(particles);
    EXPECT_TRUE(particles.targets == banner);
}
