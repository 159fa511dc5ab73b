// The screensaver's cost per frame: the software scaling alone at the sizes
// a screensaver meets (a settings dialog's preview, a 4:3 monitor, a 1080p
// and a 4K screen), the making of what changed in each of the show's
// frames, a whole presented frame (palette, scaling, the image through
// shared memory, the bars) into a window of those sizes on a real X server,
// and the show's own frames presented against a bare program that only
// puts the whole unchanging picture, in turns in one run. All but the first
// two need a display: run them under Xvfb, for instance
//   xvfb-run -s "-screen 0 3840x2160x24 -noreset" bench/screensaver_bench
// (-noreset: a server that resets when its last client leaves refuses the
// next case's connection while it does).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <X11/Xlib.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "front/pacer.h"
#include "front/screensaver/picture_place.h"
#include "front/screensaver/x11/picture_image.h"
#include "front/screensaver/x11/screensaver_frontend.h"
#include "host/pace.h"
#include "look/changed_tiles.h"
#include "look/picture_layout.h"
#include "look/picture_maker.h"
#include "look/screen_palette.h"
#include "pc/machine.h"
#include "show_frames.h"
#include "show_like_frame.h"

namespace {

// The last is the largest X window, larger than any screen: its picture is
// the screen's size (presented frames only; the scaling alone has no screen).
const look::Size SIZES[] = {{240, 180}, {1280, 1024}, {1920, 1080}, {3840, 2160}, {32767, 32767}};

void scaling(benchmark::State& state)
{
    const look::Size output = SIZES[state.range(0)];
    const look::PictureLayout layout = look::layoutPicture(output, false, false);
    // As the screensaver makes a whole picture: a texture as wide as the picture.
    look::PictureMaker maker = look::pictureMaker(layout, false, true);
    const pc::Vga vga = showLikeFrame();
    look::ScreenPalette colours{};
    std::vector<std::uint32_t> frame(320 * 200), out(static_cast<std::size_t>(layout.picture.width) * layout.picture.height);
    look::convertPalette(vga.dac, colours);
    look::convertFrame(vga.displayMemory, colours, frame.data(), 320 * 4);
    for (auto _ : state) {
        look::makePicture(maker, frame.data(), out.data(), layout.picture.width * 4);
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

// The program's own making of the show's frames, without an X server: for
// each frame what changed in it found, those parts of the frame converted,
// and the parts of the picture they reach made again, as the screensaver
// does it, plain or with the monitor's look (--crt). The time is per frame.
void makingChangedParts(benchmark::State& state)
{
    static const std::vector<pc::Vga> frames = showFrames();
    const look::PictureLayout layout = front::screensaver::placePicture(SIZES[state.range(0)], {}, false, false);
    look::PictureMaker maker = look::pictureMaker(layout, state.range(1) != 0, true);
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(layout.picture.width) * static_cast<std::size_t>(layout.picture.height));
    std::vector<std::uint32_t> frame(pc::DISPLAY_BYTES);
    look::ScreenPalette colours{}, lastColours{};
    const pc::Vga* last = nullptr;
    std::size_t next = 0;
    for (auto _ : state) {
        const pc::Vga& vga = frames[next];
        next = (next + 1) % frames.size();
        look::convertPalette(vga.dac, colours);
        const std::vector<look::Rect> tiles = last ? look::changedHalfTiles(last->displayMemory.data(), vga.displayMemory.data(),
                                                                            look::changedColours(colours, lastColours).orNull())
                                                   : std::vector<look::Rect>{{0, 0, pc::SCREEN_WIDTH, pc::SCREEN_HEIGHT}};
        for (const look::Rect& part : tiles) look::convertFramePart(vga.displayMemory, colours, frame.data(), pc::SCREEN_WIDTH * 4, part);
        for (const look::Rect& part : look::partsToMake(maker, tiles))
            look::makePicturePart(maker, frame.data(), part, picture.data(), layout.picture.width * 4);
        benchmark::DoNotOptimize(picture.data());
        last = &vga;
        lastColours = colours;
    }
    state.SetLabel(std::to_string(layout.picture.width) + "x" + std::to_string(layout.picture.height) +
                   (state.range(1) != 0 ? ", --crt" : ", plain"));
}
// Arguments: size (see SIZES), look (0 plain, 1 --crt).
BENCHMARK(makingChangedParts)->ArgsProduct({{1, 2, 3}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The X display the benchmarks draw on; none (and the benchmark skipped)
// without one.
Display* openDisplay(const char* name, benchmark::State& state)
{
    Display* display = name && *name ? XOpenDisplay(name) : nullptr;
    if (!display) state.SkipWithError("no X display: run under Xvfb");
    return display;
}

// A window of the size, mapped, as a screensaver daemon would give one.
Window mappedWindow(Display* display, look::Size size)
{
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(size.width),
                                              static_cast<unsigned>(size.height), 0, 0, 0);
    XMapWindow(display, window);
    return window;
}

// One presented frame into a window of the size, made here as a daemon
// would make it, plain or with the monitor's look (--crt); the counter
// gives this process's CPU share at 70 frames a second.
void presentedFrame(benchmark::State& state)
{
    const char* name = std::getenv("DISPLAY");
    Display* display = openDisplay(name, state);
    if (!display) return;
    const look::Size size = SIZES[state.range(0)];
    const Window window = mappedWindow(display, size);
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

// The CPU time a process has had, in seconds, from its scheduler's count.
double scheduledSeconds(const std::string& process)
{
    std::ifstream in("/proc/" + process + "/schedstat");
    double nanoseconds = 0;
    in >> nanoseconds;
    return nanoseconds / 1e9;
}

// The X server of DISPLAY when it is an Xvfb on this machine (its
// command line names the display), for the CPU that putting costs it.
std::string xServerProcess(const std::string& display)
{
    const std::string number = display.substr(display.find(':'));
    const std::string wanted = number.substr(0, number.find('.'));
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "cmdline");
        std::string command((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> words;
        for (std::size_t start = 0; start < command.size();) {
            const std::size_t end = command.find('\0', start);
            words.push_back(command.substr(start, end - start));
            start = end == std::string::npos ? command.size() : end + 1;
        }
        if (words.empty() || words[0].find("Xvfb") == std::string::npos) continue;
        for (const std::string& word : words) {
            if (word == wanted) return name;
        }
    }
    return {};
}

// The share of the picture's pixels that the frames make again, on average.
double madeShare(const std::vector<pc::Vga>& frames, look::Size size, bool crt)
{
    const look::PictureLayout layout = front::screensaver::placePicture(size, {}, false, false);
    const look::PictureMaker maker = look::pictureMaker(layout, crt, true);
    look::ScreenPalette colours{}, lastColours{};
    const pc::Vga* last = nullptr;
    double made = 0;
    for (const pc::Vga& vga : frames) {
        look::convertPalette(vga.dac, colours);
        const std::vector<look::Rect> tiles = last ? look::changedHalfTiles(last->displayMemory.data(), vga.displayMemory.data(),
                                                                            look::changedColours(colours, lastColours).orNull())
                                                   : std::vector<look::Rect>{{0, 0, 320, 200}};
        for (const look::Rect& part : look::partsToMake(maker, tiles)) made += static_cast<double>(part.width) * part.height;
        last = &vga;
        lastColours = colours;
    }
    return made / static_cast<double>(frames.size()) / (static_cast<double>(layout.picture.width) * layout.picture.height);
}

struct Share {
    double client = 0;  // this process's CPU, seconds
    double server = 0;  // the X server's
    long frames = 0;
};

// The show's frames presented by the screensaver into one window, and the
// bare program's frames into another of the same size: the whole picture,
// never changing, put with XShmPutImage. Both at 70 frames a second, as
// the program paces them, taken in turns, blocks of frames each, so that
// both see the same load of the machine. The counters give the CPU per
// frame of this process and of the X server, each side's, and their ratios
// (client_ratio: this process's alone; ratio: both processes together);
// made_% is the share of the picture made again per frame.
void againstBarePut(benchmark::State& state)
{
    const char* name = std::getenv("DISPLAY");
    Display* display = openDisplay(name, state);
    if (!display) return;
    const std::string server = xServerProcess(name);
    const look::Size size = SIZES[state.range(0)];
    const bool crt = state.range(1) != 0;
    static const std::vector<pc::Vga> frames = showFrames();
    const Window shown = mappedWindow(display, size), bare = mappedWindow(display, size);
    XSync(display, False);
    Share ours, floor;
    {
        front::FrontendSettings settings;
        settings.targetWindow = shown;
        settings.crt = crt;
        front::screensaver::ScreensaverFrontend frontend(settings);
        const int screen = DefaultScreen(display);
        const look::PictureLayout layout =
            front::screensaver::placePicture(size, {DisplayWidth(display, screen), DisplayHeight(display, screen)}, false, false);
        front::screensaver::PictureImage image(display, DefaultVisual(display, screen), DefaultDepth(display, screen), layout.picture.width,
                                               layout.picture.height);
        for (int y = 0; y < layout.picture.height; ++y) {
            for (int x = 0; x < layout.picture.width; ++x)
                image.pixels()[y * image.pitchPixels() + x] = 0xFF000000u | (x * 977u ^ y * 331u);
        }
        GC gc = XCreateGC(display, bare, 0, nullptr);
        constexpr long BLOCK = 100;
        std::size_t next = 0;
        const auto block = [&](Share& share, auto present) {
            const double client = scheduledSeconds("self"), xServer = server.empty() ? 0 : scheduledSeconds(server);
            front::Pacer pacer(host::VGA_REFRESH_RATE);
            for (long frame = 0; frame < BLOCK; ++frame) {
                present();
                pacer.waitForNextFrame();
            }
            share.client += scheduledSeconds("self") - client;
            share.server += server.empty() ? 0 : scheduledSeconds(server) - xServer;
            share.frames += BLOCK;
        };
        for (auto _ : state) {
            block(floor, [&] { image.put(bare, gc, layout.picture.x, layout.picture.y); });
            block(ours, [&] {
                frontend.present(frames[next]);
                next = (next + 1) % frames.size();
            });
        }
        XFreeGC(display, gc);
    }
    const auto perFrame = [](double seconds, const Share& share) { return 1e6 * seconds / static_cast<double>(share.frames); };
    state.counters["client_us"] = perFrame(ours.client, ours);
    state.counters["bare_client_us"] = perFrame(floor.client, floor);
    state.counters["client_ratio"] = (ours.client / static_cast<double>(ours.frames)) / (floor.client / static_cast<double>(floor.frames));
    if (!server.empty()) {
        state.counters["server_us"] = perFrame(ours.server, ours);
        state.counters["bare_server_us"] = perFrame(floor.server, floor);
        state.counters["ratio"] = ((ours.client + ours.server) / static_cast<double>(ours.frames)) /
                                  ((floor.client + floor.server) / static_cast<double>(floor.frames));
    }
    state.counters["cpu_at_70fps_%"] = (ours.client + ours.server) / static_cast<double>(ours.frames) * 70.086 * 100;
    state.counters["made_%"] = madeShare(frames, size, crt) * 100;
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height) + (crt ? ", --crt" : ", plain") +
                   (server.empty() ? ", X server's CPU unknown" : ""));
    XDestroyWindow(display, shown);
    XDestroyWindow(display, bare);
    XCloseDisplay(display);
}
// Arguments: size (see SIZES), look (0 plain, 1 --crt); each iteration is 100 frames of each.
BENCHMARK(againstBarePut)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The show's frames presented by two screensavers into two windows of the
// same size, one plain and one with the monitor's look (--crt), in turns,
// blocks of frames each, at 70 frames a second: the monitor's look against
// its floor, the plain picture, both measured in the same run. The
// counters give each one's CPU per frame, this process's and the X
// server's, the ratio of both processes together, and what each costs of
// one core at 70 frames a second.
void crtAgainstPlain(benchmark::State& state)
{
    const char* name = std::getenv("DISPLAY");
    Display* display = openDisplay(name, state);
    if (!display) return;
    const std::string server = xServerProcess(name);
    if (server.empty()) {
        state.SkipWithError("the X server's CPU is unknown: run under Xvfb");
        XCloseDisplay(display);
        return;
    }
    const look::Size size = SIZES[state.range(0)];
    static const std::vector<pc::Vga> frames = showFrames();
    const Window plainWindow = mappedWindow(display, size), crtWindow = mappedWindow(display, size);
    XSync(display, False);
    Share plain, crt;
    {
        front::FrontendSettings settings;
        settings.targetWindow = plainWindow;
        front::screensaver::ScreensaverFrontend plainSaver(settings);
        settings.targetWindow = crtWindow;
        settings.crt = true;
        front::screensaver::ScreensaverFrontend crtSaver(settings);
        constexpr long BLOCK = 100;
        std::size_t plainNext = 0, crtNext = 0;
        const auto block = [&](Share& share, front::screensaver::ScreensaverFrontend& saver, std::size_t& next) {
            const double client = scheduledSeconds("self"), xServer = scheduledSeconds(server);
            front::Pacer pacer(host::VGA_REFRESH_RATE);
            for (long frame = 0; frame < BLOCK; ++frame) {
                saver.present(frames[next]);
                next = (next + 1) % frames.size();
                pacer.waitForNextFrame();
            }
            XSync(display, False);
            share.client += scheduledSeconds("self") - client;
            share.server += scheduledSeconds(server) - xServer;
            share.frames += BLOCK;
        };
        for (auto _ : state) {
            block(plain, plainSaver, plainNext);
            block(crt, crtSaver, crtNext);
        }
    }
    const auto perFrame = [](double seconds, const Share& share) { return 1e6 * seconds / static_cast<double>(share.frames); };
    state.counters["plain_client_us"] = perFrame(plain.client, plain);
    state.counters["plain_server_us"] = perFrame(plain.server, plain);
    state.counters["crt_client_us"] = perFrame(crt.client, crt);
    state.counters["crt_server_us"] = perFrame(crt.server, crt);
    state.counters["ratio"] = perFrame(crt.client + crt.server, crt) / perFrame(plain.client + plain.server, plain);
    state.counters["plain_cpu_at_70fps_%"] = perFrame(plain.client + plain.server, plain) * 70.086 / 1e4;
    state.counters["crt_cpu_at_70fps_%"] = perFrame(crt.client + crt.server, crt) * 70.086 / 1e4;
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height) + ", --crt against plain");
    XDestroyWindow(display, plainWindow);
    XDestroyWindow(display, crtWindow);
    XCloseDisplay(display);
}
// Arguments: size (see SIZES); each iteration is 100 frames of each, the whole show's frames in turn.
BENCHMARK(crtAgainstPlain)->DenseRange(1, 3)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
