// The screensaver front-end: its software scaling and visual pixels as pure
// functions; the program drawing into a window the test owns on a private X
// server (Xvfb), read back from the server; and the real screensaver daemon
// starting and stopping it as it would on a desktop.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <type_traits>

#include "child_process.h"
#include "display/display.h"
#include "front/screensaver/picture_place.h"
#include "front/screensaver/x11/picture_image.h"
#include "front/screensaver/x11/screensaver_frontend.h"
#include "front/screensaver/x11/visual_pixels.h"
#include "front/screensaver/x11/x_errors.h"
#include "look/picture_layout.h"
#include "look/picture_maker.h"
#include "look/screen_palette.h"
#include "show_run.h"
#include "shown_picture.h"
#include "window_x_server.h"

using namespace front::screensaver;
using look::layoutPicture;
using look::Rect;
using look::Size;
using namespace std::chrono_literals;

namespace look {
// A place as x,y wxh in a failure's message.
void PrintTo(const Rect& rect, std::ostream* out) { *out << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height; }
}  // namespace look

// The show's display layer and Xlib's display, in one file: each has a name of its own.
static_assert(!std::is_same_v<show::Display, ::Display>);

// --- scaling -----------------------------------------------------------------

TEST(ScreensaverScale, EveryFramePixelKeepsItsOwnColourAcrossItsPlaceAtTheFullWidth)
{
    // A frame of stripes: column x, row y has a colour of its own.
    std::vector<std::uint32_t> frame(320 * 200);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x)
            frame[static_cast<std::size_t>(y) * 320 + x] = 0xFF000000u | (x % 2 ? 0xFF0000u : 0x0000FFu) | (y % 2 ? 0x00FF00u : 0u);
    }
    for (const Size output : {Size{640, 400}, Size{800, 600}, Size{1440, 1080}, Size{1000, 750}}) {
        const look::PictureLayout layout = layoutPicture(output, false, true);
        // As the screensaver makes it: a texture as wide as the picture (an XImage repeats nothing).
        look::PictureMaker maker = look::pictureMaker(layout, false, true);
        const look::BlendPlan& scale = maker.plan;
        ASSERT_EQ(scale.texture.width, layout.picture.width);
        ASSERT_EQ(scale.texture.height, layout.picture.height);
        const int pitch = layout.picture.width + 3;
        std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch) * layout.picture.height, 0x12345678u);
        look::makePicture(maker, frame.data(), out.data(), pitch * 4);
        long blended = 0;
        for (int y = 0; y < layout.picture.height; ++y) {
            for (int x = 0; x < layout.picture.width; ++x) {
                const std::uint32_t pixel = out[static_cast<std::size_t>(y) * pitch + x];
                ASSERT_EQ(pixel >> 24, 0xFFu) << "opaque";
                blended += pixel != frame[static_cast<std::size_t>(scale.rows[y].first) * 320 + scale.columns[x].first];
            }
            EXPECT_EQ(out[static_cast<std::size_t>(y) * pitch + layout.picture.width], 0x12345678u) << "beyond the row";
        }
        // The middle of each frame pixel's place is that pixel, exactly.
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                const int column = (2 * x + 1) * layout.picture.width / 640, row = (2 * y + 1) * layout.picture.height / 400;
                ASSERT_EQ(out[static_cast<std::size_t>(row) * pitch + column], frame[static_cast<std::size_t>(y) * 320 + x])
                    << output.width << "x" << output.height << " at " << x << "," << y;
            }
        }
        // A blend only ever mixes two neighbouring pixels: nothing is blurred wider.
        for (const auto* steps : {&scale.columns, &scale.rows}) {
            for (const look::BlendTap& step : *steps)
                EXPECT_TRUE(step.second == step.first || (step.second == step.first + 1 && step.weight > 0));
        }
        if (!layout.smoothStep) {
            EXPECT_EQ(blended, 0) << output.width;
        }
    }
}

// --- the picture's place ----------------------------------------------------

TEST(ScreensaverPlace, ThePictureIsNoLargerThanTheWindowsScreenAndCentredInTheWindow)
{
    const struct {
        Size window, screen;
        bool wholeMultiples;
        Rect picture;
    } cases[] = {
        // A window within its screen: the window's own rule.
        {{700, 500}, {1280, 1024}, false, layoutPicture({700, 500}, false, false).picture},
        {{1280, 1024}, {1280, 1024}, false, {0, 32, 1280, 960}},
        {{1280, 1024}, {0, 0}, false, {0, 32, 1280, 960}},
        // Larger than the screen: the picture as on the screen, in the window's middle.
        {{32767, 32767}, {1280, 1024}, false, {15743, 15903, 1280, 960}},
        {{32767, 32767}, {1000, 800}, true, {15883 + 20, 15983 + 40, 960, 720}},
        {{65535, 600}, {1920, 1080}, false, {31807 + 560, 0, 800, 600}},
        {{400, 30000}, {1920, 1080}, false, {0, 14460 + 390, 400, 300}},
        {{32767, 32767}, {0, 0}, false, layoutPicture({32767, 32767}, false, false).picture},
    };
    for (const auto& c : cases) {
        const look::PictureLayout placed = placePicture(c.window, c.screen, c.wholeMultiples, false);
        EXPECT_EQ(placed.picture, c.picture) << c.window.width << "x" << c.window.height << " on " << c.screen.width << "x"
                                             << c.screen.height;
        EXPECT_LE(placed.picture.x + placed.picture.width, c.window.width);
        EXPECT_LE(placed.picture.y + placed.picture.height, c.window.height);
    }
}

TEST(ScreensaverPlace, ABarIsDrawnAsFarAsXCoordinatesReach)
{
    const struct {
        Rect bar;
        std::optional<Rect> drawn;
    } cases[] = {
        {{0, 0, 32767, 100}, Rect{0, 0, 32767, 100}}, {{0, 0, 65535, 65535}, Rect{0, 0, 65535, 65535}},
        {{0, 0, 70000, 10}, Rect{0, 0, 65535, 10}},   {{32767, 5, 10, 10}, Rect{32767, 5, 10, 10}},
        {{32768, 5, 10, 10}, std::nullopt},           {{5, 40000, 10, 10}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(drawablePart(c.bar), c.drawn) << c.bar.x << "," << c.bar.y;
}

// --- visual pixels -----------------------------------------------------------

TEST(ScreensaverVisual, ColoursArePackedAsTheVisualsMasksSay)
{
    const VisualMasks rgb{0xFF0000, 0x00FF00, 0x0000FF};
    const VisualMasks bgr{0x0000FF, 0x00FF00, 0xFF0000};
    const VisualMasks highColour{0xF800, 0x07E0, 0x001F};
    const VisualMasks deepColour{0x3FF00000, 0x000FFC00, 0x000003FF};
    EXPECT_TRUE(packsAsRgb(rgb));
    EXPECT_FALSE(packsAsRgb(bgr));
    EXPECT_FALSE(packsAsRgb(highColour));
    // clang-format off
    const struct {
        std::uint32_t colour;
        VisualMasks masks;
        unsigned long expected;
    } cases[] = {
        {0xFF123456u, rgb, 0x123456},          {0xFF123456u, bgr, 0x563412},
        {0xFFFFFFFFu, highColour, 0xFFFF},     {0xFF808080u, highColour, (16ul << 11) | (32ul << 5) | 16ul},
        {0xFF000096u, highColour, 150ul >> 3}, {0xFFFF0000u, deepColour, 0x3FC00000},
        {0xFF000001u, deepColour, 0x4},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(visualPixel(c.colour, c.masks), c.expected) << std::hex << c.colour;
}

// --- the image on a real X server ----------------------------------------------

TEST(ScreensaverImage, ThePictureReachesTheServerInEveryTrueColourDepth)
{
    if (!toolInstalled("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    // A server of another user offers shared memory but cannot attach this
    // process's segment: the image is the client's then, and nothing of the
    // refused segment is blamed on a put.
    const struct {
        const char* screen;
        bool anotherUser;
        bool shared;
    } cases[] = {
        {.screen = "320x240x24", .anotherUser = false, .shared = true},
        {.screen = "320x240x16", .anotherUser = false, .shared = true},
        {.screen = "320x240x24", .anotherUser = true, .shared = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + (c.anotherUser ? " of another user" : ""));
        if (c.anotherUser && (getuid() != 0 || !toolInstalled("setpriv"))) continue;  // only root starts a server as another user
        XServer server(c.screen, c.anotherUser);
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
        Display* display = XOpenDisplay(server.display().c_str());
        ASSERT_NE(display, nullptr);
        keepXErrors(display);
        const int screen = DefaultScreen(display);
        Visual* visual = DefaultVisual(display, screen);
        const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 8, 2, 0, 0, 0);
        XMapWindow(display, window);
        GC gc = XCreateGC(display, window, 0, nullptr);
        const std::uint32_t colours[] = {0xFF000000u, 0xFFFFFFFFu, 0xFF000096u, 0xFFFC5400u,
                                         0xFF123456u, 0xFF00FF00u, 0xFF808080u, 0xFF0000FFu};
        {
            PictureImage image(display, visual, DefaultDepth(display, screen), 8, 2);
            EXPECT_EQ(image.shared(), c.shared);
            for (int row = 0; row < 2; ++row) {
                for (int x = 0; x < 8; ++x) image.pixels()[row * image.pitchPixels() + x] = colours[(x + row) % 8];
            }
            image.put(window, gc, 0, 0);
        }
        EXPECT_EQ(takeXError(display), "");
        const VisualMasks masks{visual->red_mask, visual->green_mask, visual->blue_mask};
        XImage* shown = XGetImage(display, window, 0, 0, 8, 2, AllPlanes, ZPixmap);
        ASSERT_NE(shown, nullptr);
        for (int row = 0; row < 2; ++row) {
            for (int x = 0; x < 8; ++x) EXPECT_EQ(XGetPixel(shown, x, row), visualPixel(colours[(x + row) % 8], masks)) << x << "," << row;
        }
        XDestroyImage(shown);
        XFreeGC(display, gc);
        XCloseDisplay(display);
    }
}

// --- the program in a window on a private X server -----------------------------

namespace {

const std::string binary = VERLUHE_BINARY;

std::vector<std::string> readLines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::istringstream in(readWholeFile(path));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The frame log of the show without any key, frames 1 to frames.
std::vector<std::string> unkeyedLog(long frames)
{
    RunSetup setup = hashed(bounded(frames));
    return runShow(setup).logLines();
}

std::set<std::string> hashesOf(const std::vector<std::string>& logLines)
{
    std::set<std::string> hashes;
    for (const std::string& line : logLines) hashes.insert(line.substr(line.rfind(' ') + 1));
    return hashes;
}

std::string hexId(Window window)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(window));
    return text;
}

// The test's own connection, to make, resize and destroy the window that
// the program is given, as a screensaver daemon would.
class WindowOwner {
public:
    explicit WindowOwner(const std::string& display) : connection_(XOpenDisplay(display.c_str())) {}
    ~WindowOwner()
    {
        if (connection_) XCloseDisplay(connection_);
    }
    WindowOwner(const WindowOwner&) = delete;
    WindowOwner& operator=(const WindowOwner&) = delete;

    // A mapped window with a white background, so that bars left unpainted show.
    Window make(int width, int height, int x = 0, int y = 0)
    {
        const int screen = DefaultScreen(connection_);
        const Window window =
            XCreateSimpleWindow(connection_, RootWindow(connection_, screen), x, y, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, BlackPixel(connection_, screen), WhitePixel(connection_, screen));
        XMapWindow(connection_, window);
        XSync(connection_, False);
        return window;
    }
    void resize(Window window, int width, int height)
    {
        XResizeWindow(connection_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(connection_, False);
    }
    void destroy(Window window)
    {
        XDestroyWindow(connection_, window);
        XSync(connection_, False);
    }
    Window root() const { return DefaultRootWindow(connection_); }

private:
    Display* connection_;
};

// The letterbox bars' pixels that are not black, of every third row and column.
long unblackBarPixels(const XServer::Picture& shot, Size size, const Rect& place)
{
    long unblack = 0;
    for (const Rect& bar : look::letterboxBars(size, place)) {
        for (int y = bar.y; y < bar.y + bar.height; y += 3) {
            for (int x = bar.x; x < bar.x + bar.width; x += 3) unblack += shot.at(x, y) != 0;
        }
    }
    return unblack;
}

// Waits until the window shows, at the place the window's rule gives its
// size, a picture that is one of the logged frames, with black bars around it.
::testing::AssertionResult showsALoggedFrame(XServer& server, Window window, Size size, const std::set<std::string>& logged,
                                             bool wholeMultiples = false, bool squarePixels = false)
{
    const Rect place = layoutPicture(size, wholeMultiples, squarePixels).picture;
    std::string last = "nothing read";
    for (const auto deadline = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(100ms);
        const XServer::Picture shot = server.picture(window);
        if (shot.width != size.width || shot.height != size.height) {
            last = "a window of " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
            continue;
        }
        const long unblack = unblackBarPixels(shot, size, place);
        const std::string hash = hashOfShownPicture(shot, place);
        if (unblack == 0 && logged.count(hash)) return ::testing::AssertionSuccess();
        last = std::to_string(unblack) + " bar pixels not black, picture " + (hash.empty() ? "not exact" : "not a logged frame");
    }
    return ::testing::AssertionFailure() << "at " << size.width << "x" << size.height << ": " << last;
}

// Waits until a window too small to read a frame back exactly shows black
// bars where the window's rule puts them at its size, and a picture between
// them: not the window's white background, which a resize shows until the
// program draws again.
::testing::AssertionResult showsAPictureInItsPlace(XServer& server, Window window, Size size)
{
    const Rect place = layoutPicture(size, false, false).picture;
    std::string last = "nothing read";
    for (const auto deadline = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(100ms);
        const XServer::Picture shot = server.picture(window);
        if (shot.width != size.width || shot.height != size.height) {
            last = "a window of " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
            continue;
        }
        long pixels = 0, white = 0;
        for (int y = place.y; y < place.y + place.height; ++y) {
            for (int x = place.x; x < place.x + place.width; ++x, ++pixels) white += shot.at(x, y) == 0xFFFFFF;
        }
        const long unblack = unblackBarPixels(shot, size, place);
        if (unblack == 0 && white * 20 < pixels) return ::testing::AssertionSuccess();
        last = std::to_string(unblack) + " bar pixels not black, " + std::to_string(white) + " of the picture's " + std::to_string(pixels) +
               " pixels white";
    }
    return ::testing::AssertionFailure() << "at " << size.width << "x" << size.height << ": " << last;
}

// Shared-memory segments that the process made and that are still there,
// and their bytes.
struct SharedSegments {
    long count = 0;
    long bytes = 0;
};

SharedSegments sharedSegmentsOf(pid_t pid)
{
    std::istringstream table(readWholeFile("/proc/sysvipc/shm"));
    std::string line;
    std::getline(table, line);  // the heading
    SharedSegments found;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        long key = 0, id = 0, perms = 0, size = 0, creator = 0;
        fields >> key >> id >> perms >> size >> creator;
        if (creator != pid) continue;
        ++found.count;
        found.bytes += size;
    }
    return found;
}

class ScreensaverShow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!toolInstalled("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        server = std::make_unique<XServer>();
        ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";
        owner = std::make_unique<WindowOwner>(server->display());
        dir = freshTempDir("screensaver-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        frameLog = dir / "frames.log";
    }
    void TearDown() override
    {
        owner.reset();
        server.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    std::unique_ptr<Child> start(std::vector<std::string> args, std::vector<std::string> environment = {})
    {
        args.insert(args.begin(), {binary, "--frame-log", frameLog.string()});
        environment.push_back(server->environment());
        return std::make_unique<Child>(args, environment);
    }

    std::unique_ptr<XServer> server;
    std::unique_ptr<WindowOwner> owner;
    std::filesystem::path dir;
    std::filesystem::path frameLog;
};

}  // namespace

TEST_F(ScreensaverShow, DrawsIntoTheGivenWindow4To3CentredCrispAndFollowsItsSize)
{
    const std::set<std::string> logged = hashesOf(unkeyedLog(2000));
    // The window named four ways: the option in decimal and in hex, the
    // daemon's variable, and the option and the variable at once, as a
    // settings dialog's preview names it, where the option wins.
    for (const std::string how : {"decimal", "hex", "variable", "both"}) {
        SCOPED_TRACE(how);
        // Another window, beside the one given, that the variable names in the last case.
        const Window other = owner->make(100, 100, 1100, 700);
        const Window window = owner->make(700, 500);
        // Slow enough that a frame stays on the screen while it is read back.
        std::vector<std::string> args = {"--fps", "20"};
        std::vector<std::string> environment;
        if (how == "decimal") args.insert(args.end(), {"--window-id", std::to_string(window)});
        if (how == "hex") args.insert(args.end(), {"--window-id", hexId(window)});
        if (how == "variable") {
            args.push_back("--root");
            environment.push_back("XSCREENSAVER_WINDOW=" + hexId(window));
        }
        if (how == "both") {
            args.insert(args.end(), {"--root", "--window-id", hexId(window)});
            environment.push_back("XSCREENSAVER_WINDOW=" + hexId(other));
        }
        auto child = start(args, environment);
        EXPECT_TRUE(showsALoggedFrame(*server, window, {700, 500}, logged));
        owner->resize(window, 1000, 600);
        EXPECT_TRUE(showsALoggedFrame(*server, window, {1000, 600}, logged));
        owner->resize(window, 240, 160);  // as small as a settings dialog's preview
        EXPECT_TRUE(showsAPictureInItsPlace(*server, window, {240, 160}));
        EXPECT_EQ(server->size(window), std::make_pair(240, 160)) << "the window keeps the size its owner gave it";
        const XServer::Picture untouched = server->picture(other);
        EXPECT_EQ(std::count(untouched.pixels.begin(), untouched.pixels.end(), 0xFFFFFFu), 100 * 100)
            << "the other window is not drawn into";

        // SIGTERM, as the daemon stops it: gone at once, without a word.
        const auto signalled = std::chrono::steady_clock::now();
        child->signal(SIGTERM);
        const ChildResult result = waitAtMost(*child, 10s);
        EXPECT_LT(std::chrono::steady_clock::now() - signalled, 1s);
        EXPECT_EQ(result.exitCode, 128 + SIGTERM);
        EXPECT_EQ(programErrors(result.err), "");
        EXPECT_EQ(result.out, "");
        const std::vector<std::string> frames = readLines(frameLog);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames, unkeyedLog(static_cast<long>(frames.size())));
        owner->destroy(window);
        owner->destroy(other);
    }
}

// A VGA sent each of its 200 rows to the monitor as two scanlines. In a
// picture 800 lines tall each scanline is two lines: with the monitor's
// look the first of them is bright, the second a dark gap; the plain
// picture has no such gaps. At 720 lines there is no room for scanlines:
// the look then shows none, and no dark borders between the rows either.
TEST_F(ScreensaverShow, TheMonitorsLookDrawsEachRowAsTwoScanlinesWhereThePictureHasRoom)
{
    struct Case {
        bool crt;
        int width, height;
        bool scanlines;          // compare the scanlines' lines with their gaps, else the rows' middles with their borders
        double lowest, highest;  // what the one's light may be against the other's
    };
    for (const Case c : {Case{false, 1067, 800, true, 0.85, 1.15}, Case{true, 1067, 800, true, 1.5, 1e9},
                         Case{false, 960, 720, false, 0.85, 1.15}, Case{true, 960, 720, false, 0.85, 1.15}}) {
        SCOPED_TRACE(std::string(c.crt ? "--crt" : "plain") + " at " + std::to_string(c.height) + " lines");
        const Window window = owner->make(c.width, c.height);
        std::vector<std::string> args = {"--fps", "20", "--window-id", std::to_string(window)};
        if (c.crt) args.push_back("--crt");
        auto child = start(args);
        double lit = 0, dark = 0;
        for (const auto deadline = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < deadline && lit == 0;) {
            std::this_thread::sleep_for(200ms);
            const XServer::Picture shot = server->picture(window);
            if (shot.width != c.width || shot.height != c.height) continue;
            const auto light = [&](int line) {
                double sum = 0;
                for (int x = 0; x < c.width; ++x) {
                    const std::uint32_t pixel = shot.at(x, line);
                    sum += (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF);
                }
                return sum;
            };
            if (c.scanlines) {
                for (int scanline = 0; scanline < 400; ++scanline) {
                    lit += light(2 * scanline);
                    dark += light(2 * scanline + 1);
                }
            } else {
                for (int row = 0; row < 199; ++row) {
                    lit += light((2 * row + 1) * c.height / 400);
                    dark += light((row + 1) * c.height / 200);
                }
            }
        }
        ASSERT_GT(lit, 0) << "the picture stayed black";
        EXPECT_GE(lit / dark, c.lowest);
        EXPECT_LE(lit / dark, c.highest);
        child->signal(SIGTERM);
        const ChildResult result = waitAtMost(*child, 10s);
        EXPECT_EQ(result.exitCode, 128 + SIGTERM) << programErrors(result.err);
        const std::vector<std::string> frames = readLines(frameLog);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames, unkeyedLog(static_cast<long>(frames.size()))) << "the look never touches the frames";
        owner->destroy(window);
    }
}

TEST_F(ScreensaverShow, TheRootWindowWithoutTheVariableAndALostDisplay)
{
    auto child = start({"--root", "--fps", "20"});
    const Window root = owner->root();
    EXPECT_TRUE(showsALoggedFrame(*server, root, {1280, 1024}, hashesOf(unkeyedLog(2000))));
    owner.reset();
    server->stop();
    const ChildResult result = waitAtMost(*child, 30s);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(programErrors(result.err), "verluhe: the display was lost\n");
    const std::vector<std::string> frames = readLines(frameLog);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames, unkeyedLog(static_cast<long>(frames.size())));
}

// A server that offers shared memory and cannot attach the program's
// segment (another user's): the show goes on through plain puts.
TEST(ScreensaverShared, AServerThatRefusesTheSegmentGetsEveryFrameAnotherWay)
{
    if (!toolInstalled("Xvfb") || !toolInstalled("setpriv")) GTEST_SKIP() << "Xvfb or setpriv is not installed";
    if (getuid() != 0) GTEST_SKIP() << "only root starts a server as another user";
    XServer server("640x480x24", true);
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    const std::filesystem::path dir = freshTempDir("screensaver-refused-segment");
    const std::filesystem::path frameLog = dir / "frames.log";
    Child child({binary, "--frame-log", frameLog.string(), "--root", "--fps", "70"}, {server.environment()});
    // Frames go on being shown, well past the first, until the run is ended.
    const auto ended = [&] { return processStatus(child.pid(), "State:").find_first_of("ZX") != std::string::npos; };
    EXPECT_TRUE(pollUntil([&] { return ended() || readLines(frameLog).size() >= 100; }, 30s));
    EXPECT_FALSE(ended());
    {
        WindowOwner owner(server.display());
        EXPECT_TRUE(showsALoggedFrame(server, owner.root(), {640, 480}, hashesOf(unkeyedLog(2000))));
    }
    child.signal(SIGTERM);
    const ChildResult result = waitAtMost(child, 10s);
    EXPECT_EQ(result.exitCode, 128 + SIGTERM) << programErrors(result.err);
    EXPECT_EQ(programErrors(result.err), "");
    std::filesystem::remove_all(dir);
}

TEST_F(ScreensaverShow, AWindowThatGoesAwayEndsTheRunWithOneLine)
{
    const Window window = owner->make(640, 480);
    auto child = start({"--fps", "20", "--window-id", hexId(window)});
    EXPECT_TRUE(showsALoggedFrame(*server, window, {640, 480}, hashesOf(unkeyedLog(2000))));
    owner->destroy(window);
    const ChildResult result = waitAtMost(*child, 30s);
    EXPECT_EQ(result.exitCode, 1);
    const std::string err = programErrors(result.err);
    EXPECT_EQ(err.rfind("verluhe: window " + hexId(window), 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    const std::vector<std::string> frames = readLines(frameLog);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames, unkeyedLog(static_cast<long>(frames.size())));
}

// A window may be far larger than its screen: the picture is made no larger
// than the screen, in the window's middle, and the rest is letterbox.
TEST_F(ScreensaverShow, AWindowLargerThanItsScreenGetsAPictureOfTheScreensSize)
{
    // The largest window there is, placed so that its middle fills the 1280 x 1024 screen.
    const Window window = owner->make(32767, 32767, -(32767 - 1280) / 2, -(32767 - 1024) / 2);
    auto child = start({"--fps", "20", "--window-id", hexId(window)});
    EXPECT_TRUE(showsALoggedFrame(*server, owner->root(), {1280, 1024}, hashesOf(unkeyedLog(2000))));
    // The picture's image, shared with the server, is what its size took.
    const SharedSegments image = sharedSegmentsOf(child->pid());
    EXPECT_EQ(image.count, 1);
    EXPECT_LE(image.bytes, 1280L * 1024 * 4);
    child->signal(SIGTERM);
    const ChildResult result = waitAtMost(*child, 10s);
    EXPECT_EQ(result.exitCode, 128 + SIGTERM) << programErrors(result.err);
    const std::vector<std::string> frames = readLines(frameLog);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames, unkeyedLog(static_cast<long>(frames.size())));
}

TEST_F(ScreensaverShow, FailuresToStartSayWhyInOneLine)
{
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> environment;
        int exitCode;
        std::string message;
    } cases[] = {
        {{"--window-id", "0x7ffffff"}, {}, 1, "verluhe: cannot draw into window 0x7ffffff: there is no such window"},
        {{"--root"}, {"DISPLAY="}, 1, "verluhe: cannot draw into the root window: no X display"},
        {{"--root"}, {"DISPLAY=:65000"}, 1, "verluhe: cannot draw into the root window: cannot open the display DISPLAY=:65000"},
        {{"--root"}, {"XSCREENSAVER_WINDOW=window"}, 2, "verluhe: --root: XSCREENSAVER_WINDOW 'window' is not an X window id"},
        {{"--root"}, {"XSCREENSAVER_WINDOW=0x100000001"}, 2, "verluhe: --root: XSCREENSAVER_WINDOW '0x100000001' is not an X window id"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), binary);
        // A case's own DISPLAY stands instead of the server's.
        std::vector<std::string> environment = c.environment;
        const bool ownDisplay =
            std::any_of(environment.begin(), environment.end(), [](const std::string& e) { return e.rfind("DISPLAY=", 0) == 0; });
        if (!ownDisplay) environment.push_back(server->environment());
        const ChildResult result = runChild(args, environment);
        const std::string err = programErrors(result.err);
        EXPECT_EQ(result.exitCode, c.exitCode) << err;
        EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(result.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(frameLog)) << "nothing is written by a run that does not start";
}

// --- only what changed is drawn again ------------------------------------------

namespace {

// The window as a whole redraw of the frame shows it: the picture made
// afresh for the window's size, black around it.
std::vector<std::uint32_t> wholeRedraw(const pc::Vga& vga, Size size, Size screen, bool crt)
{
    look::ScreenPalette colours{};
    std::vector<std::uint32_t> frame(pc::DISPLAY_BYTES);
    look::convertPalette(vga.dac, colours);
    look::convertFrame(vga.displayMemory, colours, frame.data(), pc::SCREEN_WIDTH * 4);
    const look::PictureLayout layout = placePicture(size, screen, false, false);
    look::PictureMaker maker = look::pictureMaker(layout, crt, true);
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(layout.picture.width) * static_cast<std::size_t>(layout.picture.height));
    look::makePicture(maker, frame.data(), picture.data(), layout.picture.width * 4);
    std::vector<std::uint32_t> window(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), 0);
    for (int y = 0; y < layout.picture.height; ++y) {
        for (int x = 0; x < layout.picture.width; ++x)
            window[static_cast<std::size_t>(layout.picture.y + y) * static_cast<std::size_t>(size.width) + layout.picture.x + x] =
                picture[static_cast<std::size_t>(y) * static_cast<std::size_t>(layout.picture.width) + x] & 0xFFFFFFu;
    }
    return window;
}

}  // namespace

// Of each frame only the tiles that changed are made again and put: what the
// server shows is, after every frame of a whole show (its fades included),
// what a whole redraw would show, through resizes (larger, smaller than the
// frame, with and without room for scanlines) and a window laid over it.
TEST(ScreensaverTiles, AfterEveryFrameTheWindowShowsWhatAWholeRedrawWould)
{
    if (!toolInstalled("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    XServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    const Size screen{1280, 1024};
    // The window's size from the given frame on.
    const std::vector<std::pair<long, Size>> sizes = {{1, {640, 480}},   {120, {1000, 600}}, {240, {333, 250}}, {360, {240, 180}},
                                                      {480, {900, 700}}, {600, {700, 1000}}, {660, {1100, 850}}};
    for (const bool crt : {false, true}) {
        SCOPED_TRACE(crt ? "--crt" : "plain");
        Display* owner = XOpenDisplay(server.display().c_str());
        ASSERT_NE(owner, nullptr);
        const Window root = DefaultRootWindow(owner);
        const Window window = XCreateSimpleWindow(owner, root, 0, 0, 640, 480, 0, 0, WhitePixel(owner, DefaultScreen(owner)));
        // Laid over the window for a frame and taken away: what it covered must come back.
        const Window cover = XCreateSimpleWindow(owner, root, 100, 100, 300, 200, 0, 0, WhitePixel(owner, DefaultScreen(owner)));
        XMapWindow(owner, window);
        XSync(owner, False);
        const char* const outerDisplay = std::getenv("DISPLAY");
        const std::string outer = outerDisplay ? outerDisplay : "";
        setenv("DISPLAY", server.display().c_str(), 1);
        front::FrontendSettings settings;
        settings.targetWindow = window;
        settings.crt = crt;
        front::screensaver::ScreensaverFrontend frontend(settings);
        Size size = sizes.front().second;
        long checked = 0, wrong = 0;
        std::string firstWrong;
        RunSetup setup = pressedAfter(700);
        setup.probe = [&](const pc::Pc& pc) {
            for (const auto& [frame, next] : sizes) {
                if (frame != pc.frameNumber || next == size) continue;
                size = next;
                XResizeWindow(owner, window, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
                XSync(owner, False);
            }
            if (pc.frameNumber % 97 == 50) {
                XMapRaised(owner, cover);
                XSync(owner, False);
                XUnmapWindow(owner, cover);
                XSync(owner, False);
            }
            frontend.present(pc.vga);
            ++checked;
            if (shownPixels(owner, window, size.width, size.height) != wholeRedraw(pc.vga, size, screen, crt) && wrong++ == 0)
                firstWrong =
                    "frame " + std::to_string(pc.frameNumber) + " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
        };
        const ShowRun run = runShow(setup);
        if (outerDisplay) {
            setenv("DISPLAY", outer.c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(checked, 730) << "the whole show";
        EXPECT_EQ(wrong, 0) << "first at " << firstWrong;
        XDestroyWindow(owner, cover);
        XDestroyWindow(owner, window);
        XCloseDisplay(owner);
    }
}

// --- the files a desktop reads -------------------------------------------------

TEST(ScreensaverFiles, TheSettingsDialogAsksOnlyForWhatTheProgramTakes)
{
    // Every setting of the dialog, at its default, as the dialog would pass it.
    const std::string settings = readWholeFile(std::string(VERLUHE_SOURCE_DIR) + "/packaging/screensaver/verluhe.xml");
    ASSERT_FALSE(settings.empty());
    EXPECT_NE(settings.find("<command arg=\"--root\"/>"), std::string::npos);
    std::vector<std::string> args = {binary, "--headless", "--max-frames", "1"};
    // The value of attribute `name` in the element text, or "".
    const auto attribute = [](const std::string& element, const std::string& name) {
        const std::size_t at = element.find(" " + name + "=\"");
        if (at == std::string::npos) return std::string();
        const std::size_t from = at + name.size() + 3;
        return element.substr(from, element.find('"', from) - from);
    };
    long numbers = 0, flags = 0;
    for (std::size_t at = settings.find('<'); at != std::string::npos; at = settings.find('<', at + 1)) {
        const std::string element = settings.substr(at, settings.find('>', at) - at);
        std::string set = attribute(element, "arg-set"), arg = attribute(element, "arg");
        if (element.rfind("<number", 0) == 0 && arg.find('%') != std::string::npos) {
            ++numbers;
            arg.replace(arg.find('%'), 1, attribute(element, "default"));
            std::istringstream words(arg);
            for (std::string word; words >> word;) args.push_back(word);
        }
        if (!set.empty()) {
            ++flags;
            args.push_back(set);
        }
    }
    EXPECT_EQ(numbers, 2) << "the pace and the flicker time";
    EXPECT_EQ(flags, 3) << "whole multiples, square pixels and the monitor's look";
    const ChildResult result = runChild(args);
    EXPECT_EQ(result.exitCode, 3) << programErrors(result.err);

    const std::string entry = readWholeFile(std::string(VERLUHE_SOURCE_DIR) + "/packaging/screensaver/verluhe.desktop");
    EXPECT_NE(entry.find("\nExec=/usr/libexec/xscreensaver/verluhe --root\n"), std::string::npos) << entry;
}

// --- the real screensaver daemon ---------------------------------------------

namespace {

constexpr uid_t NOBODY = 65534;

// The pids of this build's program running as the daemon's user on this
// X server (other tests run it too, as themselves or on servers of their own).
std::vector<pid_t> programProcesses(const XServer& server)
{
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        struct stat owner {};
        if (name.find_first_not_of("0123456789") != std::string::npos || stat(entry.path().c_str(), &owner) != 0) continue;
        const std::string commandLine = readWholeFile(entry.path() / "cmdline");
        // The daemon names the display with its screen (":1.0").
        const std::string environment = '\0' + readWholeFile(entry.path() / "environ");
        const bool onServer = environment.find('\0' + server.environment() + '\0') != std::string::npos ||
                              environment.find('\0' + server.environment() + '.') != std::string::npos;
        if (owner.st_uid == NOBODY && commandLine.rfind(binary + '\0', 0) == 0 && onServer) {
            found.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    return found;
}

// The arguments a process was started with, its program first.
std::vector<std::string> commandLineOf(pid_t pid)
{
    std::vector<std::string> args;
    std::istringstream text(readWholeFile("/proc/" + std::to_string(pid) + "/cmdline"));
    for (std::string arg; std::getline(text, arg, '\0');) args.push_back(arg);
    return args;
}

// Waits until as many of the program's processes as asked run as the daemon's user.
std::vector<pid_t> awaitProgramProcesses(const XServer& server, std::size_t count, std::chrono::seconds timeout)
{
    std::vector<pid_t> running = programProcesses(server);
    for (const auto deadline = std::chrono::steady_clock::now() + timeout;
         running.size() != count && std::chrono::steady_clock::now() < deadline; running = programProcesses(server)) {
        std::this_thread::sleep_for(20ms);
    }
    return running;
}

// A home of its own for the daemon's user, whose settings pick the program as
// the only screensaver, started with --root as its settings file says, and
// the options given; removed with everything in it however the test ends.
class ScreensaverHome {
public:
    ScreensaverHome(const std::string& name, const std::string& options = "") : path_(freshTempDir(name))
    {
        {
            std::ofstream settings(path_ / ".xscreensaver");
            settings << "mode: one\nselected: 0\ntimeout: 1:00:00\nlock: False\nsplash: False\nfade: False\nunfade: False\n"
                     << "programs: \"Verluhe\" " << binary << " --root" << options << " \\n\n";
        }
        EXPECT_EQ(chown(path_.c_str(), NOBODY, NOBODY), 0);
        EXPECT_EQ(chown((path_ / ".xscreensaver").c_str(), NOBODY, NOBODY), 0);
    }
    ~ScreensaverHome() { std::filesystem::remove_all(path_); }
    ScreensaverHome(const ScreensaverHome&) = delete;
    ScreensaverHome& operator=(const ScreensaverHome&) = delete;

    operator const std::filesystem::path&() const { return path_; }

private:
    std::filesystem::path path_;
};

// A program of the screensaver's (the daemon, its settings dialog) as an
// unprivileged user (the daemon refuses to start screensavers as root) with
// that home, in a process group of its own that is ended by its id; its
// output goes to a log in the home.
class UserProgram {
public:
    UserProgram(const XServer& server, const std::filesystem::path& home, const std::vector<std::string>& command, const std::string& log)
        : server_(server), home_(home), log_(home / log)
    {
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<std::string> line = asUser(command);
        std::vector<char*> argv;
        for (std::string& a : line) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    ~UserProgram()
    {
        if (pid_ <= 0) return;
        kill(-pid_, SIGTERM);
        for (const auto deadline = std::chrono::steady_clock::now() + 2s;
             waitpid(pid_, nullptr, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline;) {
            std::this_thread::sleep_for(20ms);
        }
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    UserProgram(const UserProgram&) = delete;
    UserProgram& operator=(const UserProgram&) = delete;

    bool started() const { return pid_ > 0; }

    // Another command as the same user, to its end.
    ChildResult run(const std::vector<std::string>& command) const { return runChild(asUser(command)); }

    std::string log() const { return readWholeFile(log_); }

private:
    std::vector<std::string> asUser(const std::vector<std::string>& command) const
    {
        std::vector<std::string> line = {"/usr/bin/setpriv",       "--reuid=nobody",      "--regid=nogroup",
                                         "--clear-groups",         "/usr/bin/env",        "-i",
                                         "HOME=" + home_.string(), server_.environment(), "PATH=/usr/bin:/bin"};
        // The sanitizer build's settings reach the program through the daemon.
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            if (const char* value = std::getenv(name)) line.push_back(std::string(name) + "=" + value);
        }
        line.insert(line.end(), command.begin(), command.end());
        return line;
    }

    const XServer& server_;
    std::filesystem::path home_;
    std::filesystem::path log_;
    pid_t pid_ = -1;
};

// The daemon, with its output in daemon.log.
struct Daemon : UserProgram {
    Daemon(const XServer& server, const std::filesystem::path& home)
        : UserProgram(server, home, {"xscreensaver", "-no-splash", "-verbose"}, "daemon.log")
    {}

    // xscreensaver-command as the same user; true once it succeeded (the
    // daemon takes a moment to come up).
    bool command(const std::string& what) const
    {
        for (const auto deadline = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < deadline;) {
            if (run({"xscreensaver-command", what}).exitCode == 0) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
};

}  // namespace

TEST(ScreensaverDaemon, TheDaemonShowsTheShowAndEndsItWithNothingLeftBehind)
{
    if (!toolInstalled("Xvfb") || !toolInstalled("xscreensaver") || !toolInstalled("setpriv")) {
        GTEST_SKIP() << "Xvfb, xscreensaver or setpriv is not installed";
    }
    XServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    const ScreensaverHome home("screensaver-daemon");

    const std::set<std::string> logged = hashesOf(unkeyedLog(3000));
    {
        Daemon daemon(server, home);
        ASSERT_TRUE(daemon.started());
        ASSERT_TRUE(daemon.command("-activate")) << daemon.log();

        // The screen shows the show: 1280 x 960 at 4:3, black bars above and below.
        WindowOwner owner(server.display());
        EXPECT_TRUE(showsALoggedFrame(server, owner.root(), {1280, 1024}, logged)) << daemon.log();
        const XServer::Picture shot = server.picture(owner.root());
        ASSERT_EQ(shot.height, 1024);
        const auto blueOfRow = [&](int y) {
            long blue = 0;
            for (int x = 0; x < shot.width; x += 8) blue += shot.at(x, y) & 0xFF;
            return blue;
        };
        EXPECT_LT(blueOfRow(300), blueOfRow(600)) << "the backdrop's ramp grows bluer downwards";
        EXPECT_LT(blueOfRow(600), blueOfRow(990));
        EXPECT_EQ(blueOfRow(10) + blueOfRow(1010), 0) << "the letterbox bars";

        const std::vector<pid_t> running = programProcesses(server);
        ASSERT_EQ(running.size(), 1u) << daemon.log();
        ASSERT_TRUE(daemon.command("-deactivate"));
        // The daemon's signal ends it; how soon depends on how busy the
        // machine keeps the daemon and the X server, so only the end counts.
        EXPECT_TRUE(awaitProgramProcesses(server, 0, 30s).empty()) << "the program outlived the screensaver";
        EXPECT_EQ(sharedSegmentsOf(running[0]).count, 0) << "a shared-memory segment was left behind";
        const std::string log = daemon.log();
        EXPECT_EQ(log.find("verluhe:"), std::string::npos) << log;
        EXPECT_NE(log.find("killing pid " + std::to_string(running[0])), std::string::npos) << log;
    }
    EXPECT_TRUE(programProcesses(server).empty());
}

// xscreensaver-settings previews the chosen screensaver in a pane of its
// dialog: it starts the screensaver's command line (here with --root) with
// --window-id and the pane's id added, and $XSCREENSAVER_WINDOW set too.
TEST(ScreensaverDaemon, TheSettingsDialogsPreviewShowsTheShowInItsPane)
{
    if (!toolInstalled("Xvfb") || !toolInstalled("xscreensaver-settings") || !toolInstalled("setpriv")) {
        GTEST_SKIP() << "Xvfb, xscreensaver-settings or setpriv is not installed";
    }
    XServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    // Whole multiples of square pixels: a pane of any size then shows each frame exactly.
    const ScreensaverHome home("screensaver-settings", " --integer-scale --no-aspect");
    const std::set<std::string> logged = hashesOf(unkeyedLog(3000));
    {
        // The daemon runs, as on a desktop: without it the dialog opens a warning over the pane.
        Daemon daemon(server, home);
        ASSERT_TRUE(daemon.started());
        ASSERT_TRUE(daemon.command("-version")) << daemon.log();
        UserProgram settings(server, home, {"xscreensaver-settings"}, "settings.log");
        ASSERT_TRUE(settings.started());
        const auto dialog = server.findWindow("XScreenSaver: Verluhe Settings");
        const auto pane = server.findWindow("XScreenSaver Settings Preview");
        ASSERT_TRUE(dialog && pane) << settings.log();

        const std::vector<pid_t> running = awaitProgramProcesses(server, 1, 20s);
        ASSERT_EQ(running.size(), 1u) << settings.log();
        const std::vector<std::string> args = commandLineOf(running[0]);
        ASSERT_EQ(args.size(), 6u) << readWholeFile("/proc/" + std::to_string(running[0]) + "/cmdline");
        EXPECT_EQ(args[1], "--root");
        EXPECT_EQ(args[4], "--window-id");
        EXPECT_EQ(std::stoul(args[5], nullptr, 16), *pane) << args[5];

        const auto [width, height] = server.size(*pane);
        EXPECT_TRUE(showsALoggedFrame(server, *pane, {width, height}, logged, true, true)) << settings.log();

        // Closing the dialog ends its preview, with nothing left behind.
        server.askToClose(*dialog);
        EXPECT_TRUE(awaitProgramProcesses(server, 0, 30s).empty()) << "the preview outlived the dialog";
        EXPECT_EQ(sharedSegmentsOf(running[0]).count, 0) << "a shared-memory segment was left behind";
        // The dialog stops its preview and takes the pane away, in an order
        // of its own: when the pane goes first, the one line says so; no
        // other word from the program is right.
        std::istringstream log(settings.log());
        for (std::string line; std::getline(log, line);) {
            if (line.find("verluhe:") == std::string::npos) continue;
            EXPECT_NE(line.find("verluhe: window " + hexId(*pane) + " is gone"), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(programProcesses(server).empty());
}
