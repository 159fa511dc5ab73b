// The window's own cost per presented frame (palette conversion, texture
// upload, the two scaling steps, present) against a bare SDL loop that only
// uploads a 320 x 200 texture and presents it in a window of the same size,
// both in the same run; and the CPU the whole program uses while it plays
// the show at 70 frames per second, split into the program's own thread and
// the graphics driver's threads (Mesa's llvmpipe under Xvfb is a software
// GL: its rendering threads are the "GPU" there). Each runs on SDL's OpenGL
// renderer and on its software renderer. Needs a display: run it under
// Xvfb, for instance  xvfb-run -s "-screen 0 1280x1024x24" bench/window_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <SDL.h>

#include <chrono>
#include <memory>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "front/window/window_frontend.h"
#include "front/window/window_palette.h"
#include "pc/machine.h"
#include "show_like_frame.h"
#include "show/entry.h"

namespace {

const char* const RENDERERS[] = {"opengl", "software"};

bool displayAvailable(benchmark::State& state)
{
    const char* display = std::getenv("DISPLAY");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (display && *display) return true;
    state.SkipWithError("no DISPLAY: run under Xvfb");
    return false;
}

front::FrontendSettings windowOfScale(int scale, double framesPerSecond = 0, bool squarePixels = false)
{
    front::FrontendSettings settings;
    settings.scale = scale;
    settings.noAspect = squarePixels;
    settings.framesPerSecond = framesPerSecond;
    return settings;
}

// The window's own work on the CPU: the palette and the frame converted.
void frameConversion(benchmark::State& state)
{
    pc::Vga vga = showLikeFrame();
    front::window::ScreenPalette colours{};
    std::vector<std::uint32_t> pixels(320 * 200);
    for (auto _ : state) {
        front::window::convertPalette(vga.dac, colours);
        front::window::convertFrame(vga.displayMemory, colours, pixels.data(), 320 * 4);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// A plain SDL window that only uploads a 320 x 200 texture and presents it
// stretched over the whole window: the floor of any frame shown with SDL.
struct BareLoop {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(320 * 200, 0xFF000096u);
    std::uint32_t changed = 0;

    BareLoop(int width, int height)
    {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_OPENGL);
        if (window) renderer = SDL_CreateRenderer(window, -1, 0);
        if (renderer) texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 320, 200);
    }
    ~BareLoop()
    {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void frame()
    {
        pixels[++changed % pixels.size()] = 0xFFFFFFFFu;
        SDL_UpdateTexture(texture, nullptr, pixels.data(), 320 * 4);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
};

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration time) { return std::chrono::duration<double, std::micro>(time).count(); }

// One frame in the show's window (palette and frame converted, uploaded,
// enlarged, presented) and one in a bare loop of the same size, taken in
// turns so that both see the same load. The time is the window's; the
// counters give both and their ratio.
void windowAgainstBareLoop(benchmark::State& state)
{
    if (!displayAvailable(state)) return;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, RENDERERS[state.range(0)]);
    const int scale = static_cast<int>(state.range(1));
    const bool squarePixels = state.range(2) != 0;
    host::HostControls controls;
    std::unique_ptr<front::window::WindowFrontend> window;
    try {
        window = std::make_unique<front::window::WindowFrontend>(windowOfScale(scale, 0, squarePixels), controls);
    } catch (const std::exception& fault) {
        state.SkipWithError(fault.what());
        return;
    }
    BareLoop bare(320 * scale, (squarePixels ? 200 : 240) * scale);
    if (!bare.texture) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    pc::Vga vga = showLikeFrame();
    std::uint8_t tint = 0;
    Clock::duration windowTime{}, bareTime{};
    for (auto _ : state) {
        vga.dac[10] = {63, tint, 63};  // the palette changes every frame, as in the flicker
        tint = static_cast<std::uint8_t>((tint + 1) & 63);
        const auto started = Clock::now();
        window->present(vga);
        const auto between = Clock::now();
        bare.frame();
        const auto ended = Clock::now();
        windowTime += between - started;
        bareTime += ended - between;
        state.SetIterationTime(std::chrono::duration<double>(between - started).count());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["window_us"] = microseconds(windowTime) / frames;
    state.counters["bare_us"] = microseconds(bareTime) / frames;
    state.counters["ratio"] = microseconds(windowTime) / microseconds(bareTime);
    state.SetLabel(std::string(RENDERERS[state.range(0)]) + (squarePixels ? " square" : " 4:3"));
}

double seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double threadCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The whole show, in a window at the default pace, for 700 frames (ten seconds).
void showAtSeventyFramesPerSecond(benchmark::State& state)
{
    if (!displayAvailable(state)) return;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, RENDERERS[state.range(0)]);
    constexpr long FRAMES = 701;
    host::HostControls controls;
    for (auto _ : state) {
        const double processBefore = processCpuSeconds(), threadBefore = threadCpuSeconds();
        const auto started = std::chrono::steady_clock::now();
        {
            front::window::WindowFrontend window(windowOfScale(3, host::VGA_REFRESH_RATE), controls);
            pc::Pc machine;
            machine.maxFrames = FRAMES;
            machine.frontend = &window;
            benchmark::DoNotOptimize(pc::runProgram(machine, verluheProgram));
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const double process = processCpuSeconds() - processBefore, program = threadCpuSeconds() - threadBefore;
        state.counters["fps"] = (FRAMES - 1) / wall;
        state.counters["process_cpu_%"] = 100 * process / wall;
        state.counters["program_thread_cpu_%"] = 100 * program / wall;
        state.counters["driver_threads_cpu_%"] = 100 * (process - program) / wall;
    }
    state.SetLabel(RENDERERS[state.range(0)]);
}

}  // namespace

BENCHMARK(frameConversion)->Unit(benchmark::kMicrosecond);
// Arguments: renderer (0 OpenGL, 1 software), window scale N, square pixels
// (0: N x 320 x 240, rows smoothed; 1: N x 320 x 200, whole multiples only).
BENCHMARK(windowAgainstBareLoop)->ArgsProduct({{0, 1}, {2, 3}, {0, 1}})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(showAtSeventyFramesPerSecond)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
