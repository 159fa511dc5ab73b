// The cost of one show frame (backdrop copy, 247 morph steps, 494 stamps,
// the copy to display memory) against its floor: two plain 64,000-byte
// block copies.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "particles/banner.h"
#include "particles/morph.h"
#include "particles/scatter.h"
#include "prepared_show.h"
#include "projection/stamps.h"
#include "show/frame_loop.h"
#include "show/target_changes.h"

using namespace show;

namespace {

// Mid-flight: scattered particles heading for the tall banner.
struct BenchShow : PreparedShow {
    // The scatter points become the particles' positions, then the two banner calls set where they
    // fly to. The copy has to come in between, because scatter and banner both use the one targets
    // array.
    BenchShow()
    {
        scatterTargets(show.particles, show.random);
        show.particles.positions = show.particles.targets;
        loadBannerTargets(show.particles);
        stretchTargets(show.particles);
    }
};

void showFrame(benchmark::State& state)
{
    BenchShow bench;
    const ParticleArray start = bench.show.particles.positions;
    long frames = 0;
    for (auto _ : state) {
        // The reset comes before the morph on frames 20, 40 and so on, so a flight lasts 20 morphs
        // at most. It is inside the timed loop, so a twentieth of its cost falls on each frame.
        if (++frames % 20 == 0) bench.show.particles.positions = start;  // keep the particles moving
        restoreBackground(bench.show.display);
        bench.show.particles.allSettled = true;
        morphAllParticles(bench.show.particles);
        drawAndPresent(bench.show);
        benchmark::DoNotOptimize(bench.machine.vga.displayMemory.data());
    }
}
BENCHMARK(showFrame);

// The parts of a frame on their own, to see where its time goes.
void morphSteps(benchmark::State& state)
{
    BenchShow bench;
    const ParticleArray start = bench.show.particles.positions;
    long frames = 0;
    for (auto _ : state) {
        if (++frames % 20 == 0) bench.show.particles.positions = start;
        morphAllParticles(bench.show.particles);
        benchmark::DoNotOptimize(bench.show.particles.positions.data());
    }
}
BENCHMARK(morphSteps);

// Nothing moves the particles here, so each pass projects the same start positions and needs no
// reset.
void projections(benchmark::State& state)
{
    BenchShow bench;
    Projection out[PARTICLE_COUNT];
    for (auto _ : state) {
        for (std::size_t i = 0; i < PARTICLE_COUNT; ++i) out[i] = projectParticle(bench.show.trig, bench.show.particles.positions[i]);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(projections);

void stamps(benchmark::State& state)
{
    BenchShow bench;
    Projection out[PARTICLE_COUNT];
    // Projected once before the loop, so that the timing holds the stamping alone.
    for (std::size_t i = 0; i < PARTICLE_COUNT; ++i) out[i] = projectParticle(bench.show.trig, bench.show.particles.positions[i]);
    for (auto _ : state) {
        // Two stamps for each particle make 2 x 247 = 494 a pass. The background is not restored
        // between passes, so they land on the stamps of the pass before.
        for (const Projection& p : out) stampReflectionAt(bench.show.display, p);
        for (const Projection& p : out) stampUprightAt(bench.show.display, p);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(stamps);

void twoBlockCopies(benchmark::State& state)
{
    // Only FRAME_BYTES of the first two buffers are copied, so FRAME_BLOCK_BYTES must not be the
    // smaller of the two sizes.
    std::vector<std::uint8_t> background(FRAME_BLOCK_BYTES, 1), work(FRAME_BLOCK_BYTES), screen(FRAME_BYTES);
    for (auto _ : state) {
        std::memcpy(work.data(), background.data(), FRAME_BYTES);
        benchmark::ClobberMemory();
        std::memcpy(screen.data(), work.data(), FRAME_BYTES);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(twoBlockCopies);

}  // namespace

BENCHMARK_MAIN();
