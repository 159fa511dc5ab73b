// The window against a bare SDL loop that only uploads a 320 x 200 texture
// and stretches it nearest-neighbour over a window of the same size, side by
// side in one run: the process's CPU while each presents 70 frames a second,
// with the pace each keeps (the spread of the intervals between frames, and
// frames that came a whole frame late), at the sizes people use; and the
// cost of one presented frame on SDL's OpenGL and software renderers.
// Mesa's llvmpipe under Xvfb is a software GL, what machines without a GPU
// driver get. Needs a display large enough for 1920 x 1440 windows:
//   xvfb-run -s "-screen 0 1920x1440x24" build/release/bench/window_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "front/pacer.h"
#include "front/window/window_frontend.h"
#include "look/screen_palette.h"
#include "pc/machine.h"
#include "show_frames.h"
#include "show_like_frame.h"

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
    settings.pace.framesPerSecond = framesPerSecond;
    return settings;
}

// The window's own work on the CPU: the palette and the frame converted.
void frameConversion(benchmark::State& state)
{
    pc::Vga vga = showLikeFrame();
    look::ScreenPalette colours{};
    std::vector<std::uint32_t> pixels(320 * 200);
    for (auto _ : state) {
        look::convertPalette(vga.dac, colours);
        look::convertFrame(vga.displayMemory, colours, pixels.data(), 320 * 4);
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

// The sizes of the picture's window: windowed at 3 and 4 times, two common
// fullscreen desktops, and the default window on a screen of scale 2 (its
// 1920 x 1440 real pixels).
const look::Size SIZES[] = {{960, 720}, {1280, 960}, {1366, 768}, {1920, 1080}, {1920, 1440}};
const char* const SIZE_NAMES[] = {"960x720", "1280x960", "1366x768 fullscreen", "1920x1080 fullscreen", "960x720 at 2x"};

struct PaceFigures {
    double cpuSeconds = 0;
    double wallSeconds = 0;
    std::vector<double> intervals;  // seconds between frames
};

// frames frames presented by present() at the VGA's pace, as the program paces them.
template <typename Present>
void playAtPace(long frames, PaceFigures& figures, Present present)
{
    front::Pacer pacer(host::VGA_REFRESH_RATE);
    const double cpuBefore = processCpuSeconds();
    const auto started = Clock::now();
    auto last = started;
    for (long frame = 0; frame < frames; ++frame) {
        present();
        pacer.waitForNextFrame();
        const auto now = Clock::now();
        if (frame > 0) figures.intervals.push_back(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    figures.wallSeconds += std::chrono::duration<double>(Clock::now() - started).count();
    figures.cpuSeconds += processCpuSeconds() - cpuBefore;
}

void reportPace(benchmark::State& state, const std::string& name, const PaceFigures& figures)
{
    double sum = 0, squares = 0;
    long late = 0;
    const double interval = 1 / host::VGA_REFRESH_RATE;
    for (const double seconds : figures.intervals) {
        sum += seconds;
        late += seconds > 1.5 * interval;
    }
    const double mean = sum / static_cast<double>(figures.intervals.size());
    for (const double seconds : figures.intervals) squares += (seconds - mean) * (seconds - mean);
    state.counters[name + "_cpu_%"] = 100 * figures.cpuSeconds / figures.wallSeconds;
    state.counters[name + "_jitter_ms"] = 1000 * std::sqrt(squares / static_cast<double>(figures.intervals.size()));
    state.counters[name + "_late"] = static_cast<double>(late);
}

// The window showing the show's own frames and the bare loop, each at 70
// frames a second in a window of the same size, taken in turns (three rounds of 300 frames each) so that
// both see the same load of the machine. CPU is the whole process's, the
// graphics driver's threads included.
void atSeventyFramesPerSecond(benchmark::State& state)
{
    if (!displayAvailable(state)) return;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    const look::Size size = SIZES[state.range(0)];
    const bool crt = state.range(1) != 0;
    constexpr long FRAMES = 300;
    constexpr int ROUNDS = 3;
    host::HostControls controls;
    for (auto _ : state) {
        std::unique_ptr<front::window::WindowFrontend> window;
        try {
            front::FrontendSettings settings = windowOfScale(1);
            settings.crt = crt;
            window = std::make_unique<front::window::WindowFrontend>(settings, controls);
        } catch (const std::exception& fault) {
            state.SkipWithError(fault.what());
            return;
        }
        window->placeWindow({0, 0, size.width, size.height});
        BareLoop bare(size.width, size.height);
        if (!bare.texture) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        static const std::vector<pc::Vga> frames = showFrames();
        std::size_t next = 0;
        PaceFigures windowFigures, bareFigures;
        for (int round = 0; round < ROUNDS; ++round) {
            playAtPace(FRAMES, bareFigures, [&] { bare.frame(); });
            playAtPace(FRAMES, windowFigures, [&] {
                window->present(frames[next]);
                next = (next + 1) % frames.size();
            });
        }
        // The same counters for every look, so that one table holds them all.
        reportPace(state, "window", windowFigures);
        reportPace(state, "bare", bareFigures);
        state.counters["ratio"] =
            (windowFigures.cpuSeconds / windowFigures.wallSeconds) / (bareFigures.cpuSeconds / bareFigures.wallSeconds);
    }
    state.SetLabel(std::string(SIZE_NAMES[state.range(0)]) + (crt ? ", --crt" : ", 4:3"));
}

}  // namespace

BENCHMARK(frameConversion)->Unit(benchmark::kMicrosecond);
// Arguments: renderer (0 OpenGL, 1 software), window scale N, square pixels
// (0: N x 320 x 240, rows smoothed; 1: N x 320 x 200, whole multiples only).
BENCHMARK(windowAgainstBareLoop)->ArgsProduct({{0, 1}, {2, 3}, {0, 1}})->UseManualTime()->Unit(benchmark::kMicrosecond);
// Arguments: size (see SIZES), look (0 the plain 4:3 picture, 1 --crt).
BENCHMARK(atSeventyFramesPerSecond)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
