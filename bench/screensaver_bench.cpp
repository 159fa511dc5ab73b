// The screensaver's cost per frame: the software scaling alone at the sizes
// a screensaver meets (a settings dialog's preview, a 4:3 monitor, a 1080p
// and a 4K screen), and a whole presented frame (palette, scaling, the image
// through shared memory, the bars) into a window of those sizes on a real X
// server. The second needs a display: run it under Xvfb, for instance
//   xvfb-run -s "-screen 0 3840x2160x24 -noreset" bench/screensaver_bench
// (-noreset: a server that resets when its last client leaves refuses the
// next case's connection while it does).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <vector>

#include "front/screensaver/picture_scaler.h"
#include "front/screensaver/screensaver_frontend.h"
#include "front/window/window_geometry.h"
#include "front/window/window_palette.h"
#include "pc/machine.h"
#include "show_like_frame.h"

namespace {

// The last is the largest X window, larger than any screen: its picture is
// the screen's size (presented frames only; the scaling alone has no screen).
const front::window::Size SIZES[] = {{240, 180}, {1280, 1024}, {1920, 1080}, {3840, 2160}, {32767, 32767}};

void scaling(benchmark::State& state)
{
    const front::window::Size output = SIZES[state.range(0)];
    const front::window::PictureLayout layout = front::window::layoutPicture(output, false, false);
    const look::BlendPlan scale = front::screensaver::fullSizeBlend(layout);
    const pc::Vga vga = showLikeFrame();
    front::window::ScreenPalette colours{};
    std::vector<std::uint32_t> frame(320 * 200), widened, out(static_cast<std::size_t>(layout.picture.width) * layout.picture.height);
    front::window::convertPalette(vga.dac, colours);
    front::window::convertFrame(vga.displayMemory, colours, frame.data(), 320 * 4);
    for (auto _ : state) {
        front::screensaver::scalePicture(scale, frame.data(), widened, out.data(), layout.picture.width);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(std::to_string(layout.picture.width) + "x" + std::to_string(layout.picture.height));
    state.counters["Mpixels/s"] =
        benchmark::Counter(static_cast<double>(out.size()) * static_cast<double>(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(scaling)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One presented frame into a window of the size, made here as a daemon
// would make it, plain or with the monitor's look (--crt); the counter
// gives this process's CPU share at 70 frames a second.
void presentedFrame(benchmark::State& state)
{
    const char* name = std::getenv("DISPLAY");
    Display* display = name && *name ? XOpenDisplay(name) : nullptr;
    if (!display) {
        state.SkipWithError("no X display: run under Xvfb");
        return;
    }
    const front::window::Size size = SIZES[state.range(0)];
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(size.width),
                                              static_cast<unsigned>(size.height), 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    {
        front::FrontendSettings settings;
        settings.targetWindow = window;
        settings.crt = state.range(1) != 0;
        front::screensaver::ScreensaverFrontend frontend(settings);
        pc::Vga vga = showLikeFrame();
        const double cpuBefore = cpuSeconds();
        for (auto _ : state) {
            vga.displayMemory[state.iterations() % pc::DISPLAY_BYTES] ^= 1;
            frontend.present(vga);
        }
        const double cpuPerFrame = (cpuSeconds() - cpuBefore) / static_cast<double>(state.iterations());
        state.counters["cpu_at_70fps_%"] = cpuPerFrame * 70.086 * 100;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["peak_memory_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;  // of the process, so far
        state.SetLabel(std::string(frontend.sharedMemory() ? "MIT-SHM " : "XPutImage ") + std::to_string(size.width) + "x" +
                       std::to_string(size.height) + (settings.crt ? ", --crt" : ""));
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}
// Arguments: size (see SIZES), look (0 plain, 1 --crt).
BENCHMARK(presentedFrame)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
