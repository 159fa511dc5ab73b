// The window front-end: its scaling geometry, palette conversion and key
// mapping as pure functions, and the whole program in a real window on a
// private X server (Xvfb), driven with real key presses from xdotool and
// checked against the X server's own picture of the window.
// Before Xlib, whose None would stand for one of its names.
#include "front/window/display_loss.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "child_process.h"
#include "front/window/kept_window.h"
#include "front/window/linux/video_drivers.h"
#include "front/window/window_frontend.h"
#include "front/window/window_geometry.h"
#include "front/window/window_keys.h"
#include "host/visible_picture.h"
#include "look/screen_palette.h"
#include "record/png_writer.h"
#include "record_decode.h"
#include "show_run.h"
#include "shown_picture.h"
#include "window_wayland.h"
#include "window_x_server.h"

using namespace front::window;
using namespace look;
using namespace std::chrono_literals;

// --- geometry ----------------------------------------------------------------

TEST(VideoDrivers, DisplayServersFirstThenTheConsoleWhereThereIsADrmDevice)
{
    using front::window::chooseVideoDrivers;
    const std::vector<std::string> cards{"/dev/dri/card0", "/dev/dri/card1"};
    const struct {
        const char* name;
        const char* wayland;
        const char* x11;
        std::vector<std::string> drm;
        const char* drivers;
        const char* where;
    } cases[] = {
        {"both servers", "wayland-0", ":0", cards, "wayland,x11", " on WAYLAND_DISPLAY=wayland-0 or DISPLAY=:0"},
        {"Wayland alone", "wayland-1", nullptr, {}, "wayland", " on WAYLAND_DISPLAY=wayland-1"},
        {"X11 alone, a DRM device there too", nullptr, ":1", cards, "x11", " on DISPLAY=:1"},
        {"an empty variable is unset", "", ":2", {}, "x11", " on DISPLAY=:2"},
        {"the console", nullptr, nullptr, cards, "kmsdrm", " on the console (kmsdrm, /dev/dri/card0)"},
        {"the console, empty variables", "", "", {"/dev/dri/card1"}, "kmsdrm", " on the console (kmsdrm, /dev/dri/card1)"},
    };
    for (const auto& c : cases) {
        const front::window::VideoDrivers chosen = chooseVideoDrivers(c.wayland, c.x11, c.drm);
        EXPECT_EQ(chosen.drivers, c.drivers) << c.name;
        EXPECT_EQ(chosen.where, c.where) << c.name;
    }
    try {
        chooseVideoDrivers(nullptr, "", {});
        ADD_FAILURE() << "a window with neither a display nor a DRM device";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
                     "cannot open a window: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set, and no DRM "
                     "device in /dev/dri for the console)");
    }
}

TEST(WindowGeometry, FirstWindowSizeGrowsWithTheDesktopOrFollowsScale)
{
    const struct {
        int scale;
        bool squarePixels, integerScale;
        Size desktop;
        int desktopScale;
        Size expected;
    } cases[] = {
        // About two thirds of the desktop's height, in steps of 4 x 3 (or 8 x 5).
        {0, false, false, {1920, 1080}, 1, {960, 720}},
        {0, false, false, {3840, 2160}, 1, {1920, 1440}},
        {0, false, false, {2560, 1440}, 1, {1280, 960}},
        {0, false, false, {1366, 768}, 1, {680, 510}},
        {0, false, false, {1024, 768}, 1, {680, 510}},
        {0, true, false, {1920, 1080}, 1, {1152, 720}},
        {0, false, false, {1000, 2000}, 1, {900, 675}},  // a display on its side: nine tenths of its width
        // Whole multiples of 320 x 240 within that, at least one.
        {0, false, true, {1920, 1080}, 1, {960, 720}},
        {0, false, true, {3840, 2160}, 1, {1920, 1440}},
        {0, false, true, {2560, 1440}, 1, {1280, 960}},
        {0, false, true, {1366, 768}, 1, {640, 480}},
        {0, true, true, {3840, 2160}, 1, {2240, 1400}},
        {0, false, true, {300, 200}, 1, {320, 240}},
        {0, false, false, {300, 200}, 1, {176, 132}},
        {0, false, false, {0, 0}, 1, {960, 720}},  // desktop unknown
        // As asked for, in the desktop's units.
        {2, false, false, {1920, 1080}, 1, {640, 480}},
        {5, false, false, {800, 600}, 1, {1600, 1200}},
        {4, true, false, {1920, 1080}, 1, {1280, 800}},
        {2, false, false, {3840, 2160}, 2, {1280, 960}},
        {0, false, false, {3840, 2160}, 2, {1920, 1440}},  // the desktop's share whatever its scale
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firstWindowSize(c.scale, c.squarePixels, c.integerScale, c.desktop, c.desktopScale), c.expected)
            << c.scale << " " << c.desktop.width << "x" << c.desktop.height << (c.integerScale ? " integer" : "") << " at "
            << c.desktopScale;
    }
}

TEST(WindowGeometry, TheDesktopsScaleIsAWholeNumberAsGtkTakesIt)
{
    const struct {
        const char* gdkScale;
        int scale;
    } cases[] = {{nullptr, 1}, {"", 1}, {"1", 1}, {"2", 2}, {"3", 3}, {"8", 8}, {"9", 1}, {"0", 1}, {"-2", 1}, {"1.5", 1}, {"2x", 1}};
    for (const auto& c : cases) EXPECT_EQ(desktopScaleOf(c.gdkScale), c.scale) << (c.gdkScale ? c.gdkScale : "(unset)");
}

// --- the window kept between runs ----------------------------------------------

TEST(KeptWindow, FileLiesUnderTheConfigurationFolder)
{
    // The first argument is the configuration folder, the second the home folder. An empty
    // configuration folder counts like an unset one, and both fall back to .config under the home
    // folder.
    EXPECT_EQ(keptWindowFile("/x/conf", "/home/u"), std::filesystem::path("/x/conf/verluhe/window"));
    EXPECT_EQ(keptWindowFile("", "/home/u"), std::filesystem::path("/home/u/.config/verluhe/window"));
    EXPECT_EQ(keptWindowFile(nullptr, "/home/u"), std::filesystem::path("/home/u/.config/verluhe/window"));
    // With neither folder known there is no place for the file, and the empty path says so.
    EXPECT_EQ(keptWindowFile(nullptr, nullptr), std::filesystem::path());
}

// Writing and reading are checked against each other first, then the reader alone on texts a user
// or another system may have left.
TEST(KeptWindow, TextIsReadBackAsWrittenAndBadLinesAreNamed)
{
    KeptWindow kept;
    kept.size = Size{800, 600};
    // A window may lie partly left of the desktop, so a minus sign has to survive the round trip.
    kept.position = Point{-20, 35};
    kept.fullscreen = true;
    kept.squarePixels = true;
    const std::string text = formatKeptWindow(kept);
    // The text is compared whole, so the order of the lines, the comment at the top and the words
    // for the modes are all fixed here. A change to any of them changes what users find in their
    // file.
    EXPECT_EQ(text,
              "# The window of verluhe as it was left; delete a line to forget it.\n"
              "size 800 600\nposition -20 35\nfullscreen yes\nscale-mode square\n");
    // The comment line that was written has to be passed over when it is read back.
    EXPECT_EQ(parseKeptWindow(text).kept, kept);

    const struct {
        const char* text;
        std::optional<KeptWindow> expected;
        const char* problem;
    } cases[] = {
        {"", KeptWindow{}, ""},
        {"# nothing but a comment\n\n   \n", KeptWindow{}, ""},
        {"size 640 480\r\nscale-mode integer\r\n", KeptWindow{Size{640, 480}, {}, false, true, false}, ""},  // written on Windows
        {"  fullscreen   no  \nscale-mode square-integer", KeptWindow{{}, {}, false, true, true}, ""},
        {"size 640\n", std::nullopt, "line 1, 'size 640', is not a setting of the window"},
        {"size 0 480\n", std::nullopt, "line 1, 'size 0 480', is not a setting of the window"},
        {"size 99999 480\n", std::nullopt, "line 1, 'size 99999 480', is not a setting of the window"},
        {"\nposition 1x 2\n", std::nullopt, "line 2, 'position 1x 2', is not a setting of the window"},
        {"fullscreen maybe\n", std::nullopt, "line 1, 'fullscreen maybe', is not a setting of the window"},
        {"scale-mode 16:9\n", std::nullopt, "line 1, 'scale-mode 16:9', is not a setting of the window"},
        {"colour blue\n", std::nullopt, "line 1, 'colour blue', is not a setting of the window"},
        // Bytes that are no printable ASCII are shown escaped, so that no terminal takes them for its own.
        {"\x89PNG\x1a\n", std::nullopt, "line 1, '\\x89PNG\\x1a', is not a setting of the window"},
        {"size \x1b]0;owned\x07\x1b[2J 1\r\n", std::nullopt, "line 1, 'size \\x1b]0;owned\\x07\\x1b[2J 1', is not a setting of the window"},
        {"colour \tblue\x7f\n", std::nullopt, "line 1, 'colour \\x09blue\\x7f', is not a setting of the window"},
    };
    for (const auto& c : cases) {
        const ParsedKeptWindow parsed = parseKeptWindow(c.text);
        EXPECT_EQ(parsed.kept, c.expected) << c.text;
        EXPECT_EQ(parsed.problem, c.problem) << c.text;
    }
}

// Follows one path through its states: missing, written, broken by hand, and taken by a folder. In
// each of them reading or writing gives back a text for the user instead of failing the program.
TEST(KeptWindow, FileIsWrittenWholeAndAProblemIsOneLine)
{
    const std::filesystem::path dir = freshTempDir("kept-window");
    const std::filesystem::path file = dir / "config" / "verluhe" / "window";
    // A missing file gives default settings, while a broken one gives none at all and a problem.
    // The two must stay apart: the first run of the program is no reason for a message.
    EXPECT_EQ(readKeptWindow(file).kept, KeptWindow{}) << "a missing file keeps nothing, quietly";
    EXPECT_EQ(readKeptWindow(file).problem, "");

    KeptWindow kept;
    kept.size = Size{1000, 750};
    // An empty answer means success. The folders config and verluhe do not exist yet, so writing
    // has to make them.
    EXPECT_EQ(writeKeptWindow(file, kept), "");
    EXPECT_EQ(readKeptWindow(file).kept, kept);
    // Counts the folder's entries: one is the file itself, a second would be a temporary file that
    // was left there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1) << "a file left beside it";

    // The first line is good and would be used alone; the second one makes the reader drop both.
    std::ofstream(file) << "size 1000 750\nwhere left\n";
    const ParsedKeptWindow broken = readKeptWindow(file);
    EXPECT_FALSE(broken.kept.has_value());
    EXPECT_EQ(broken.problem, file.string() + ": line 2, 'where left', is not a setting of the window; the window opens as by default");

    // A folder where the file should be: it cannot be read, nor written over.
    std::filesystem::remove(file);
    // With something inside it, the folder cannot be cleared out of the way by a plain remove
    // either.
    std::filesystem::create_directories(file / "inside");
    EXPECT_NE(readKeptWindow(file).problem.find(": cannot be read"), std::string::npos) << readKeptWindow(file).problem;
    const std::string problem = writeKeptWindow(file, kept);
    // rfind with position 0 tests only the start of the text. What follows the colon is the
    // reason, which this test leaves open.
    EXPECT_EQ(problem.rfind("cannot keep the window's place in " + file.string() + ": ", 0), 0u) << problem;
    EXPECT_EQ(std::count(problem.begin(), problem.end(), '\n'), 0);
    std::filesystem::remove_all(dir);
}

// Each case puts another kind of thing at the file's path and asks for an answer within a second:
// a pipe would block the reader, an endless device would feed it without end.
TEST(KeptWindow, OnlyARegularFileOfAFewKibIsReadAndNoneHoldsTheStart)
{
    namespace fs = std::filesystem;
    const fs::path dir = freshTempDir("kept-window-kinds");
    const fs::path file = dir / "verluhe" / "window";
    fs::create_directories(file.parent_path());
    const std::string opensAsByDefault = "; the window opens as by default";
    const std::string notRegular = file.string() + ": is not a window file (not a regular file)" + opensAsByDefault;
    const std::string tooLarge = file.string() + ": is not a window file (larger than 4096 bytes)" + opensAsByDefault;
    std::ofstream(dir / "mine") << "size 800 600\n";
    // 4095 characters and the newline make 4096 bytes, exactly the limit, so one more newline
    // makes the smallest file that is too large. As the line is a comment, a file of the allowed
    // size reads as default settings.
    const std::string comments = std::string(4095, '#') + "\n";
    // In the row of the large file the comma first creates the file, then hands its path to
    // resize_file, which sets the length without the test writing that much. The ASSERT in the
    // first row only leaves its own lambda; the test goes on with what is at the path.
    const struct {
        const char* what;
        std::function<void()> make;
        std::optional<KeptWindow> kept;
        std::string problem;
    } cases[] = {
        {"a pipe", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, std::nullopt, notRegular},
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", file); }, std::nullopt, notRegular},
        {"a large file", [&] { fs::resize_file((std::ofstream(file), file), 100'000'000); }, std::nullopt, tooLarge},
        {"one byte too many", [&] { std::ofstream(file) << comments << "\n"; }, std::nullopt, tooLarge},
        {"as large as one may be", [&] { std::ofstream(file) << comments; }, KeptWindow{}, ""},
        {"a link the user made to a file of their own", [&] { fs::create_symlink(dir / "mine", file); },
         KeptWindow{Size{800, 600}, {}, false, false, false}, ""},
    };
    for (const auto& c : cases) {
        // Removes a link itself and not what it points to, so the file named mine outlives the
        // cases. In the first round there is nothing to remove, which is no error.
        fs::remove(file);
        c.make();
        // A read that blocks is given its end of file after a deadline, so that the test fails rather than hangs.
        std::atomic<bool> done{false};
        // Runs beside the read, because a blocked read cannot watch the clock itself. It looks at
        // the flag every 10 ms, so joining it adds little to the time measured below.
        std::thread watchdog([&] {
            const auto deadline = std::chrono::steady_clock::now() + 5s;
            while (!done && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
            // Opening a pipe for writing and closing it again gives its blocked reader an end of
            // file, as the last writer is then gone. O_NONBLOCK keeps the watchdog from waiting in
            // turn: with no reader at the pipe the open fails at once.
            if (!done) close(open(file.c_str(), O_WRONLY | O_NONBLOCK));
        });
        const auto started = std::chrono::steady_clock::now();
        const ParsedKeptWindow read = readKeptWindow(file);
        // Has to come before the join, or each case would last the watchdog's full five seconds.
        done = true;
        watchdog.join();
        // A pipe read that the watchdog had to release has taken about five seconds, so it fails
        // here even if its answer is right.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 1s) << c.what;
        EXPECT_EQ(read.kept, c.kept) << c.what;
        EXPECT_EQ(read.problem, c.problem) << c.what;
    }
    fs::remove_all(dir);
}

// Some users keep their settings in a folder of their own and link to them. A new file renamed
// over the link would cut that tie, so the write has to reach the file behind it.
TEST(KeptWindow, WrittenThroughALinkTheUserMadeTheLinkStays)
{
    namespace fs = std::filesystem;
    const fs::path dir = freshTempDir("kept-window-link");
    const fs::path file = dir / "verluhe" / "window", mine = dir / "dotfiles" / "verluhe-window";
    fs::create_directories(file.parent_path());
    fs::create_directories(mine.parent_path());
    std::ofstream(mine) << "size 800 600\n";
    fs::create_symlink(mine, file);
    KeptWindow kept;
    kept.size = Size{1000, 750};
    EXPECT_EQ(writeKeptWindow(file, kept), "");
    EXPECT_TRUE(fs::is_symlink(file));
    // Read at the target's own path, not through the link: this shows that the new size went into
    // the user's file.
    EXPECT_EQ(readKeptWindow(mine).kept, kept);
    // Both folders are counted, since a temporary file could be left beside the link or beside its
    // target.
    EXPECT_EQ(std::distance(fs::directory_iterator(mine.parent_path()), {}), 1) << "a file left beside it";
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1) << "a file left beside the link";
    fs::remove_all(dir);
}

TEST(WindowGeometry, AWindowOpensWhollyOnADisplay)
{
    // A wide display, and a smaller one on its left and a little higher.
    const std::vector<Rect> displays = {{0, 0, 1920, 1080}, {-1280, -200, 1280, 1024}};
    const Size size{700, 500};
    const struct {
        const char* what;
        std::optional<Point> left;
        Size size;
        std::vector<Rect> displays;
        std::optional<Point> expected;
    } cases[] = {
        {"wholly on the first", Point{100, 50}, size, displays, Point{100, 50}},
        {"in its corner", Point{1220, 580}, size, displays, Point{1220, 580}},
        {"wholly on the second", Point{-1280, -200}, size, displays, Point{-1280, -200}},
        {"off the right edge", Point{1500, 50}, size, displays, Point{1220, 50}},
        {"off the bottom edge", Point{100, 1000}, size, displays, Point{100, 580}},
        {"off a corner", Point{1800, 1000}, size, displays, Point{1220, 580}},
        {"above the first, beside the second", Point{100, -300}, size, displays, Point{100, 0}},
        {"across both, mostly on the second", Point{-500, 100}, size, displays, Point{-700, 100}},
        {"across both, mostly on the first", Point{-200, 100}, size, displays, Point{0, 100}},
        {"below the second, partly", Point{-1000, 700}, size, displays, Point{-1000, 324}},
        {"larger than the display it is on", Point{-1300, 100}, Size{1400, 1100}, displays, Point{-1280, -200}},
        {"on no display", Point{5000, 4000}, size, displays, Point{610, 290}},
        {"touching an edge only", Point{1920, 100}, size, displays, Point{610, 290}},
        {"none left", std::nullopt, size, displays, Point{610, 290}},
        {"no displays to place on", Point{100, 50}, size, {}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(openingPlace(c.left, c.size, c.displays), c.expected) << c.what;

    // A head SDL does not list, right of the wide display: the root window takes it in.
    const Rect whole{-1280, -200, 1920 + 1280 + 1280, 1280};
    const struct {
        const char* what;
        std::optional<Point> left;
        std::optional<Point> expected;
    } unlisted[] = {
        {"wholly on the head", Point{2000, 100}, Point{2000, 100}},
        {"on the head, partly off the desktop", Point{4000, 100}, Point{610, 290}},
        {"off the desktop", Point{5000, 4000}, Point{610, 290}},
        {"partly on a listed display: brought onto it", Point{1800, 100}, Point{1220, 100}},
        {"wholly on a listed display", Point{100, 50}, Point{100, 50}},
    };
    for (const auto& c : unlisted) EXPECT_EQ(openingPlace(c.left, size, displays, whole), c.expected) << c.what;

    // Under a window manager the size is the framed one: a title bar of 20
    // and borders of 1 more come onto the display too.
    EXPECT_EQ(openingPlace(Point{100, 1000}, Size{702, 521}, displays), (Point{100, 559}));
}

TEST(WindowGeometry, APlaceReportedInsideAFrameIsTakenBackToTheTermsItWasPlacedIn)
{
    const struct {
        const char* what;
        Point reported, reportedOncePlaced, placed, expected;
    } cases[] = {
        {"no frame", {130, 90}, {100, 100}, {100, 100}, {130, 90}},
        {"a title bar and a border, not moved", {101, 120}, {101, 120}, {100, 100}, {100, 100}},
        {"a title bar and a border, moved", {301, 20}, {101, 120}, {100, 100}, {300, 0}},
        {"placed elsewhere by the manager", {50, 70}, {51, 90}, {100, 100}, {99, 80}},
    };
    for (const auto& c : cases) EXPECT_EQ(inPlacedTerms(c.reported, c.reportedOncePlaced, c.placed), c.expected) << c.what;
}

TEST(KeptWindow, CommandLineWinsThenWhatWasKept)
{
    const Size desktop{1920, 1080};
    const std::vector<Rect> displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    KeptWindow kept;
    kept.size = Size{700, 500};
    kept.position = Point{2000, 100};
    kept.fullscreen = true;
    kept.integerScale = true;
    const auto given = [](int scale, bool fullscreen, bool integer, bool square) {
        front::FrontendSettings settings;
        settings.scale = scale;
        settings.fullscreen = fullscreen;
        settings.integerScale = integer;
        settings.noAspect = square;
        return settings;
    };
    const struct {
        const char* what;
        front::FrontendSettings given;
        KeptWindow kept;
        Size size;
        std::optional<Point> position;
        bool fullscreen, integerScale, squarePixels;
    } cases[] = {
        {"all kept", given(0, false, false, false), kept, {700, 500}, Point{2000, 100}, true, true, false},
        {"nothing kept: centred on the first display",
         given(0, false, false, false),
         KeptWindow{},
         {960, 720},
         Point{480, 180},
         false,
         false,
         false},
        {"--scale", given(2, false, false, false), kept, {640, 480}, Point{2000, 100}, true, true, false},
        {"--no-aspect replaces the kept scale mode", given(0, false, false, true), kept, {700, 500}, Point{2000, 100}, true, false, true},
        {"--fullscreen", given(0, true, false, false), KeptWindow{}, {960, 720}, Point{480, 180}, true, false, false},
        {"a monitor unplugged",
         given(0, false, false, false),
         KeptWindow{Size{700, 500}, Point{3300, 100}, false, false, false},
         {700, 500},
         Point{610, 290},
         false,
         false,
         false},
        {"mostly off the left edge: brought on",
         given(0, false, false, false),
         KeptWindow{Size{700, 500}, Point{-600, 10}, false, false, false},
         {700, 500},
         Point{0, 10},
         false,
         false,
         false},
        {"far off the left edge: brought on",
         given(0, false, false, false),
         KeptWindow{Size{700, 500}, Point{-640, 10}, false, false, false},
         {700, 500},
         Point{0, 10},
         false,
         false,
         false},
        {"partly below the second display: brought on",
         given(0, false, false, false),
         KeptWindow{Size{700, 500}, Point{2000, 1000}, false, false, false},
         {700, 500},
         Point{2000, 524},
         false,
         false,
         false},
        {"kept on a larger desktop",
         given(0, false, false, false),
         KeptWindow{Size{2400, 1800}, {}, false, false, false},
         {960, 720},
         Point{480, 180},
         false,
         false,
         false},
        {"wider than the desktop only",
         given(0, false, false, false),
         KeptWindow{Size{2400, 500}, {}, false, false, false},
         {960, 720},
         Point{480, 180},
         false,
         false,
         false},
        {"taller than the desktop only",
         given(0, false, false, false),
         KeptWindow{Size{700, 1100}, {}, false, false, false},
         {960, 720},
         Point{480, 180},
         false,
         false,
         false},
        {"as large as the desktop",
         given(0, false, false, false),
         KeptWindow{Size{1920, 1080}, {}, false, false, false},
         {1920, 1080},
         Point{0, 0},
         false,
         false,
         false},
    };
    for (const auto& c : cases) {
        const WindowStart start = windowStart(c.given, c.kept, {desktop, displays, std::nullopt, 1});
        EXPECT_EQ(start.size, c.size) << c.what;
        EXPECT_EQ(start.position, c.position) << c.what;
        EXPECT_EQ(start.fullscreen, c.fullscreen) << c.what;
        EXPECT_EQ(start.integerScale, c.integerScale) << c.what;
        EXPECT_EQ(start.squarePixels, c.squarePixels) << c.what;
    }
}

TEST(KeptWindow, WhatTheUserChangesIsKeptButNotWhatTheCommandLineGave)
{
    KeptWindow before;
    before.size = Size{700, 500};
    before.position = Point{10, 20};
    before.integerScale = true;
    front::FrontendSettings plain, scaled, fullscreen;
    scaled.scale = 2;
    fullscreen.fullscreen = true;
    const WindowStart opened{{700, 500}, Point{10, 20}, false, true, false};
    const WindowStart openedScaled{{640, 480}, Point{10, 20}, false, true, false};
    const WindowPlaced placed{{700, 500}, Point{10, 20}};
    const WindowPlaced placedScaled{{640, 480}, Point{10, 20}};
    // Under a window manager: reported inside its frame, a title bar lower.
    const WindowPlaced framed{{700, 500}, Point{11, 40}};
    KeptWindow larger = before;
    larger.size = Size{1600, 1200};
    KeptWindow offTheDisplays = before;
    offTheDisplays.position = Point{-900, 20};
    const struct {
        const char* what;
        front::FrontendSettings given;
        KeptWindow before;
        WindowStart start;
        WindowPlaced placed;
        WindowEnd end;
        KeptWindow expected;
    } cases[] = {
        {"moved and resized",
         plain,
         before,
         opened,
         placed,
         {{800, 600}, Point{50, 60}, false, false},
         {Size{800, 600}, Point{50, 60}, false, true, false}},
        {"left in fullscreen",
         plain,
         before,
         opened,
         placed,
         {{700, 500}, Point{10, 20}, true, true},
         {Size{700, 500}, Point{10, 20}, true, true, false}},
        {"--scale 2, not resized", scaled, before, openedScaled, placedScaled, {{640, 480}, Point{10, 20}, false, false}, before},
        {"--scale 2, then resized",
         scaled,
         before,
         openedScaled,
         placedScaled,
         {{900, 700}, Point{10, 20}, false, false},
         {Size{900, 700}, Point{10, 20}, false, true, false}},
        {"--fullscreen, not toggled", fullscreen, before, opened, placed, {{700, 500}, Point{10, 20}, true, false}, before},
        {"--fullscreen, toggled off", fullscreen, before, opened, placed, {{700, 500}, Point{10, 20}, false, true}, before},
        {"where the desktop gives no position",
         plain,
         before,
         opened,
         WindowPlaced{{700, 500}, {}},
         {{800, 600}, {}, false, false},
         {Size{800, 600}, Point{10, 20}, false, true, false}},
        {"framed, not moved", plain, before, opened, framed, {{700, 500}, Point{11, 40}, false, false}, before},
        {"framed, then moved",
         plain,
         before,
         opened,
         framed,
         {{700, 500}, Point{211, 140}, false, false},
         {Size{700, 500}, Point{210, 120}, false, true, false}},
        {"fell back to a smaller size, not resized", plain, larger, opened, placed, {{700, 500}, Point{10, 20}, false, false}, larger},
        {"fell back to a smaller size, then resized",
         plain,
         larger,
         opened,
         placed,
         {{720, 540}, Point{10, 20}, false, false},
         {Size{720, 540}, Point{10, 20}, false, true, false}},
        {"brought onto a display, not moved",
         plain,
         offTheDisplays,
         WindowStart{{700, 500}, Point{0, 20}, false, true, false},
         WindowPlaced{{700, 500}, Point{0, 20}},
         {{700, 500}, Point{0, 20}, false, false},
         offTheDisplays},
        {"nothing kept, nothing changed",
         plain,
         KeptWindow{},
         WindowStart{{960, 720}, Point{480, 180}, false, false, false},
         WindowPlaced{{960, 720}, Point{481, 200}},
         {{960, 720}, Point{481, 200}, false, false},
         KeptWindow{}},
    };
    for (const auto& c : cases) EXPECT_EQ(keptAfterRun(c.given, c.before, c.start, c.placed, c.end), c.expected) << c.what;
}

// --- palette -----------------------------------------------------------------

TEST(WindowPalette, SixBitIntensitiesSpanTheFullEightBitRange)
{
    // Six bits run from 0 to 63, and 63 must become 255. A shift by two would end at 252, and
    // white would be a light grey.
    pc::Palette dac{};
    dac[0] = {0, 0, 0};
    dac[1] = {63, 63, 63};
    dac[2] = {0, 0, 37};  // the bottom rows of the backdrop
    dac[3] = {1, 32, 62};
    ScreenPalette colours{};
    convertPalette(dac, colours);
    EXPECT_EQ(colours[0], 0xFF000000u);
    EXPECT_EQ(colours[1], 0xFFFFFFFFu);
    // 37 * 255 / 63 is 149.8, which makes 150 or 0x96. The other tests look for this very blue at
    // the bottom of the window.
    EXPECT_EQ(colours[2], 0xFF000096u);  // 150, not 37 << 2 = 148
    // The bytes are alpha, red, green, blue: 1 becomes 0x04, 32 becomes 0x82 and 62 becomes 0xFB.
    // Three unlike values show a channel in the wrong place.
    EXPECT_EQ(colours[3], 0xFF0482FBu);

    // The textures' order: red and blue change places, green and alpha stay.
    swapRedAndBlue(colours);
    // White looks the same either way round; the two colours after it show the exchange, 0x0482FB
    // turning into 0xFB8204.
    EXPECT_EQ(colours[1], 0xFFFFFFFFu);
    EXPECT_EQ(colours[2], 0xFF960000u);
    EXPECT_EQ(colours[3], 0xFFFB8204u);
}

TEST(WindowPalette, FrameIsConvertedRowByRowIntoAPitchedTexture)
{
    // The four cells are the corners that matter for the row arithmetic: 319 ends the first row,
    // 320 starts the second, and 63999 = 199 * 320 + 319 is the last pixel of all.
    pc::Vga vga;
    vga.dac[7] = {63, 0, 0};
    vga.dac[9] = {0, 63, 0};
    vga.displayMemory[0] = 7;
    vga.displayMemory[319] = 9;
    vga.displayMemory[320] = 9;
    vga.displayMemory[63999] = 7;
    ScreenPalette colours{};
    convertPalette(vga.dac, colours);
    // The pitch is in bytes: 1300 / 4 = 325 pixels a row, of which 320 are the picture's and 5 are
    // padding. Code that took rows to be 320 pixels apart would put the second row into the first
    // one's padding.
    constexpr int pitch = 1300;  // wider than 320 pixels, as textures often are
    // Filled with a value that is none of the colours used here, so that a write into the padding
    // shows.
    std::vector<std::uint32_t> pixels(pitch / 4 * 200, 0x12345678u);
    convertFrame(vga.displayMemory, colours, pixels.data(), pitch);
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * (pitch / 4) + x]; };
    EXPECT_EQ(at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(at(319, 0), 0xFF00FF00u);
    EXPECT_EQ(at(0, 1), 0xFF00FF00u);
    // Cell 321 was not set above, so it has to come out in the palette's first colour.
    EXPECT_EQ(at(1, 1), colours[0]);
    EXPECT_EQ(at(319, 199), 0xFFFF0000u);
    EXPECT_EQ(at(320, 0), 0x12345678u);  // padding untouched
}

// --- keys --------------------------------------------------------------------

namespace {

// Builds the part of an SDL key event that the mapping reads. The position on the keyboard is
// unknown unless given; the rows with Alt and a letter or digit give it.
SDL_Keysym keysym(SDL_Keycode key, std::uint16_t modifiers = KMOD_NONE, SDL_Scancode position = SDL_SCANCODE_UNKNOWN)
{
    SDL_Keysym result{};
    result.sym = key;
    result.mod = modifiers;
    result.scancode = position;
    return result;
}

// The PC has two kinds of key codes: characters, and extended codes for keys that make no
// character. The same number means different keys in the two, so the tables below name the kind
// each time.
KeyAction code(std::uint8_t character) { return pc::characterKey(character); }
KeyAction extended(std::uint8_t scanCode) { return pc::extendedKey(scanCode); }
// The empty action: the press is not the show's business, because it makes no code or because its
// character arrives as typed text.
const KeyAction nothing{};
const KeyAction breakRequest{host::HostCommand::Break};
const KeyAction toggle{host::HostCommand::Fullscreen};
const KeyAction pauseCommand{host::HostCommand::Pause};
const KeyAction screenshot{host::HostCommand::Screenshot};

}  // namespace

// Checks the key presses alone. Characters that are typed arrive a second time, as text, and must
// give nothing here or they would reach the show twice.
TEST(WindowKeys, KeyPressesGiveThePcsCodes)
{
    // Ctrl with a letter counts from 1 for A to 26 for Z. Alt with a letter gives the key's number
    // by its position, so those rows carry a scancode. Function keys run on from their first:
    // Shift+F1 is 84, hence Shift+F5 is 88. AltGr makes characters and so gives nothing with q,
    // but with Enter it toggles fullscreen like the left Alt. Ctrl+F5 and F11 go to the program
    // and give the show no code.
    const struct {
        const char* what;
        SDL_Keysym pressed;
        KeyAction expected;
    } cases[] = {
        {"Enter", keysym(SDLK_RETURN), code(13)},
        {"keypad Enter", keysym(SDLK_KP_ENTER), code(13)},
        {"Ctrl+Enter", keysym(SDLK_RETURN, KMOD_LCTRL), code(10)},
        {"Esc", keysym(SDLK_ESCAPE), code(27)},
        {"Backspace", keysym(SDLK_BACKSPACE), code(8)},
        {"Tab", keysym(SDLK_TAB), code(9)},
        {"Shift+Tab", keysym(SDLK_TAB, KMOD_LSHIFT), extended(15)},
        {"Up", keysym(SDLK_UP), extended(72)},
        {"Down", keysym(SDLK_DOWN), extended(80)},
        {"Left", keysym(SDLK_LEFT), extended(75)},
        {"Right", keysym(SDLK_RIGHT), extended(77)},
        {"Ctrl+Right", keysym(SDLK_RIGHT, KMOD_RCTRL), extended(116)},
        {"Home", keysym(SDLK_HOME), extended(71)},
        {"End", keysym(SDLK_END), extended(79)},
        {"Page Up", keysym(SDLK_PAGEUP), extended(73)},
        {"Page Down", keysym(SDLK_PAGEDOWN), extended(81)},
        {"Insert", keysym(SDLK_INSERT), extended(82)},
        {"Delete", keysym(SDLK_DELETE), extended(83)},
        {"F1", keysym(SDLK_F1), extended(59)},
        {"F10", keysym(SDLK_F10), extended(68)},
        {"Shift+F1", keysym(SDLK_F1, KMOD_LSHIFT), extended(84)},
        {"Shift+F5", keysym(SDLK_F5, KMOD_LSHIFT), extended(88)},
        {"Alt+F10", keysym(SDLK_F10, KMOD_LALT), extended(113)},
        {"F12", keysym(SDLK_F12), extended(134)},
        {"keypad 8 without Num Lock", keysym(SDLK_KP_8), extended(72)},
        {"keypad . without Num Lock", keysym(SDLK_KP_PERIOD), extended(83)},
        {"keypad 8 with Num Lock (a digit, typed)", keysym(SDLK_KP_8, KMOD_NUM), nothing},
        {"Ctrl+A", keysym(SDLK_a, KMOD_LCTRL), code(1)},
        {"Ctrl+Z", keysym(SDLK_z, KMOD_RCTRL), code(26)},
        {"Alt+Q", keysym(SDLK_q, KMOD_LALT, SDL_SCANCODE_Q), extended(16)},
        {"Alt+A", keysym(SDLK_a, KMOD_LALT, SDL_SCANCODE_A), extended(30)},
        {"Alt+M", keysym(SDLK_m, KMOD_LALT, SDL_SCANCODE_M), extended(50)},
        {"Alt+1", keysym(SDLK_1, KMOD_LALT, SDL_SCANCODE_1), extended(120)},
        {"Alt+0", keysym(SDLK_0, KMOD_LALT, SDL_SCANCODE_0), extended(129)},
        {"a letter (typed as text)", keysym(SDLK_a), nothing},
        {"Shift+a (typed as text)", keysym(SDLK_a, KMOD_LSHIFT), nothing},
        {"space (typed as text)", keysym(SDLK_SPACE), nothing},
        {"AltGr+q (typed as text)", keysym(SDLK_q, KMOD_RALT, SDL_SCANCODE_Q), nothing},
        {"Shift alone", keysym(SDLK_LSHIFT, KMOD_LSHIFT), nothing},
        {"Ctrl alone", keysym(SDLK_LCTRL, KMOD_LCTRL), nothing},
        {"Alt alone", keysym(SDLK_LALT, KMOD_LALT), nothing},
        {"Caps Lock", keysym(SDLK_CAPSLOCK), nothing},
        {"Ctrl+C", keysym(SDLK_c, KMOD_LCTRL), breakRequest},
        {"Ctrl+Break", keysym(SDLK_PAUSE, KMOD_RCTRL), breakRequest},
        {"Pause", keysym(SDLK_PAUSE), pauseCommand},
        {"Alt+Pause", keysym(SDLK_PAUSE, KMOD_LALT), pauseCommand},
        {"PrtSc", keysym(SDLK_PRINTSCREEN), screenshot},
        {"Ctrl+F5", keysym(SDLK_F5, KMOD_LCTRL), screenshot},
        {"F11", keysym(SDLK_F11), toggle},
        {"Shift+F11", keysym(SDLK_F11, KMOD_LSHIFT), toggle},
        {"Alt+Enter", keysym(SDLK_RETURN, KMOD_LALT), toggle},
        {"AltGr+Enter", keysym(SDLK_RETURN, KMOD_RALT), toggle},
    };
    for (const auto& c : cases) EXPECT_EQ(keyPressAction(c.pressed), c.expected) << c.what;
}

TEST(WindowKeys, TypedTextGivesCodePage437Codes)
{
    // Text arrives as UTF-8 and leaves as code page 437. A character the code page lacks is
    // dropped, while a broken byte ends the reading: what came before it counts and the b after it
    // does not. That literal is written in two pieces because \xFFb would be read as one longer
    // hexadecimal escape.
    const struct {
        const char* typed;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"a", {97}},
        {"A", {65}},
        {" ", {32}},
        {"!", {33}},
        {"~", {126}},
        {"7", {55}},
        {"\xC3\xA4", {132}},       // ä
        {"\xC3\x9F", {225}},       // ß
        {"\xC2\xA3", {156}},       // £
        {"\xC2\xB0", {248}},       // °
        {"\xE2\x82\xAC", {}},      // € was not on the PC
        {"\xF0\x9F\x98\x80", {}},  // nor any emoji
        {"ab", {97, 98}},          // an input method may send several at once
        {"a\xFF"
         "b",
         {97}},        // broken UTF-8: what came before it
        {"\xC3", {}},  // cut short
    };
    for (const auto& c : cases) EXPECT_EQ(textCodes(c.typed), c.expected) << c.typed;
}

// The other half of the rule in the key table: with Ctrl or the left Alt held the key press itself
// gives the code, so text that comes along must not count. Shift and the locks leave text alone.
TEST(WindowKeys, TextCountsExceptWithCtrlOrLeftAlt)
{
    EXPECT_TRUE(textCounts(KMOD_NONE));
    EXPECT_TRUE(textCounts(KMOD_LSHIFT | KMOD_CAPS | KMOD_NUM));
    EXPECT_TRUE(textCounts(KMOD_RALT));  // AltGr makes characters
    // Together with Ctrl+A giving 1 from the key press, this keeps the letter a from being typed
    // as well.
    EXPECT_FALSE(textCounts(KMOD_LCTRL));
    EXPECT_FALSE(textCounts(KMOD_LALT));
}

// --- the whole program in a window on a private X server ------------------

namespace {

const std::string binary = VERLUHE_BINARY;
const std::string title = "Verluhe 1995";
// Unlike the window's title it has three spaces. The program prints it when the show ends by
// itself or by a key, and not after a break, so the tests use it to tell the two endings apart.
const std::string closingLine = "Verluhe   1995";

// An empty file gives no lines, and a last line without a newline still counts, so a log cut off
// in mid-line shows up as a wrong line instead of vanishing.
std::vector<std::string> readLines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::istringstream in(readWholeFile(path));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// xdotool with the server's display; true when it succeeded.
bool xdotool(const XServer& server, std::vector<std::string> args)
{
    args.insert(args.begin(), "/usr/bin/xdotool");
    return runChild(args, {server.environment()}).exitCode == 0;
}

// Real key presses into the window: focus it, then type.
bool pressKeys(const XServer& server, Window window, const std::string& keys)
{
    // xdotool takes the window's number in decimal. --sync waits until the window has the focus,
    // as keys sent earlier would go elsewhere, and the && sends none if focusing failed.
    const std::string id = std::to_string(window);
    return xdotool(server, {"windowfocus", "--sync", id}) && xdotool(server, {"key", "--delay", "30", keys});
}

// Whether anything but black is drawn: the show has presented frames.
bool drawsSomething(const XServer::Picture& picture)
{
    // A picture without pixels counts as black, so a poll goes on when nothing could be read yet.
    return std::any_of(picture.pixels.begin(), picture.pixels.end(), [](std::uint32_t pixel) { return pixel != 0; });
}

// Most tests wait for this before they act on the program: a window can exist before its first
// frame, and an action that early would meet a show not yet running.
bool showsThePicture(XServer& server, Window window)
{
    return pollUntil([&] { return drawsSomething(server.picture(window)); }, 30s);
}

// Whether the window comes to this size (a window manager takes its time).
bool hasSize(XServer& server, Window window, std::pair<int, int> size)
{
    return pollUntil([&] { return server.size(window) == size; }, 10s);
}

std::vector<std::string> hashesOf(const std::vector<std::string>& logLines)
{
    std::vector<std::string> hashes;
    // The hash is the last field of a log line. If there is no space, rfind gives npos, adding 1
    // wraps it to 0, and the whole line is taken.
    for (const std::string& line : logLines) hashes.push_back(line.substr(line.rfind(' ') + 1));
    return hashes;
}

// The frame log of the show without any key, frames 1 to frames.
std::vector<std::string> unkeyedLog(long frames)
{
    // The show gives the same frames each time, so a run made here serves as the reference for
    // logs written by the program in its own process.
    RunSetup setup = hashed(bounded(frames));
    return runShow(setup).logLines();
}

// The log of a run that a key or a break reached at some frame is the one
// of that input scripted right after the frame before the first difference
// from the unkeyed show.
void expectScriptedInputGivesTheLog(const std::vector<std::string>& shown, RunSetup (*scripted)(long after))
{
    // std::mismatch below reads as many lines of the unkeyed log as the shown one has, so the
    // unkeyed run is asked for more frames than were shown.
    const std::vector<std::string> unkeyed = unkeyedLog(static_cast<long>(shown.size()) + 200);
    // Counts the frames that are alike. If frames 1 to 476 match, this is 476 and frame 477 is the
    // first that differs.
    const auto firstDifference = std::mismatch(shown.begin(), shown.end(), unkeyed.begin()).first - shown.begin();
    // Two frames at least have to match, as the input is also tried one frame earlier and both
    // attempts need a frame to come after.
    ASSERT_GT(firstDifference, 1);
    bool matches = false;
    // When the input arrived is not known, only when it showed. With 476 equal frames it is
    // scripted after frame 476 and, should its effect have come one frame late, after 475. One of
    // the two runs has to give the whole log, to its last line.
    for (const long after : {firstDifference, firstDifference - 1})
        matches = matches || runShow(hashed(scripted(after))).logLines() == shown;
    EXPECT_TRUE(matches) << "first frame unlike the unkeyed show: " << firstDifference + 1;
}

// The key ended the formation it came in, and what the screen showed is
// one of the logged frames, pixel for pixel.
void expectAKeyEndedAFormation(const std::vector<std::string>& shown, const std::vector<std::string>& shownHashes)
{
    // The lambda captures nothing, so it can become the plain function pointer that is asked for.
    expectScriptedInputGivesTheLog(shown, [](long after) { return pressedAfter(after); });

    const std::vector<std::string> logged = hashesOf(shown);
    // One shot that is a logged frame is enough, because a shot can fall between two frames. An
    // empty hash stands for a shot that gave no frame and must not count as a match.
    const bool oneMatches = std::any_of(shownHashes.begin(), shownHashes.end(), [&](const std::string& hash) {
        return !hash.empty() && std::find(logged.begin(), logged.end(), hash) != logged.end();
    });
    EXPECT_TRUE(oneMatches) << "no screenshot reproduces a logged frame";
}

// Gives each test an X server and a folder of its own, named after the test, and removes both
// afterwards. The runs within one test share the frame log's path and the configuration folder: a
// second run finds what the first one kept, and the log has to be read before the next run starts.
class WindowShow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in here leaves the test's body out, but TearDown still runs, with the server and
        // the folder not yet made.
        if (!toolInstalled("Xvfb") || !toolInstalled("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        server = std::make_unique<XServer>();
        ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";
        dir = freshTempDir("window-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        frameLog = dir / "frames.log";
    }
    void TearDown() override
    {
        server.reset();
        // The path is empty when SetUp stopped early, and then there is no folder to remove.
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    // The program in a window, keeping the window's place in this test's own folder.
    std::unique_ptr<Child> start(std::vector<std::string> args)
    {
        // The fixed part goes in front, so the test's own options come last on the command line.
        args.insert(args.begin(), {binary, "--window", "--frame-log", frameLog.string()});
        return std::make_unique<Child>(args,
                                       std::vector<std::string>{server->environment(), "XDG_CONFIG_HOME=" + (dir / "config").string()});
    }

    // ASSERT cannot be used in a function that returns a value, so a missing window is noted with
    // EXPECT and 0 is returned, which is no window's number. Callers have to check for 0 before
    // they use it.
    Window windowOf()
    {
        const auto window = server->findWindow(title);
        EXPECT_TRUE(window.has_value()) << "no window titled " << title;
        return window.value_or(0);
    }

    std::unique_ptr<XServer> server;
    std::filesystem::path dir;
    std::filesystem::path frameLog;
};

}  // namespace

// Three things are compared: single pixels at places that are known, the hash of the shown picture
// against the log, and the log against a scripted run. Together they tie what stood on the screen
// to the frames the show made.
TEST_F(WindowShow, ShowsTheExactPictureLetterboxedAndAKeyEndsAFormationAndTheShow)
{
    // Slow enough that a frame stays on the screen while it is read back.
    auto child = start({"--scale", "2", "--fps", "20"});
    const Window window = windowOf();
    ASSERT_NE(window, 0u);
    EXPECT_EQ(server->size(window), std::make_pair(640, 480));

    // Wider than 4:3: the 640 x 480 picture in the middle, black bars beside it.
    ASSERT_TRUE(xdotool(*server, {"windowsize", std::to_string(window), "800", "480"}));
    // Polled until the program has drawn at the new size: the ramp's bottom row inside, black at both edges.
    ASSERT_TRUE(pollUntil(
        [&] {
            const XServer::Picture picture = server->picture(window);
            // Pixels are looked up only once the picture has the new size; the columns below would
            // lie outside the old one.
            if (picture.width != 800 || picture.height != 480) return false;
            // Columns 79 and 720 are the last ones of the bars beside the picture, which covers 80
            // to 719. A picture one pixel off its place is caught here.
            for (const int x : {0, 79, 720, 799})
                if (picture.at(x, 478) != 0) return false;
            return picture.at(81, 478) == 0x000096 && picture.at(718, 478) == 0x000096;
        },
        10s))
        << "the picture was not drawn afresh at the window's new size";
    // The bars share what is left over: (800 - 640) / 2 = 80 on each side.
    const Rect place{80, 0, 640, 480};
    std::vector<std::string> shownHashes;
    for (int shot = 0; shot < 4; ++shot) {
        // At 20 frames a second a frame stays for 50 ms, and 170 ms is 3.4 frames. The shots thus
        // fall at different moments within a frame, and at least one should miss a change of
        // frames.
        std::this_thread::sleep_for(170ms);
        const XServer::Picture picture = server->picture(window);
        ASSERT_EQ(picture.width, 800);
        ASSERT_EQ(picture.height, 480);
        long barPixels = 0, blackBar = 0, bandPixels = 0, blackBand = 0, bottomPixels = 0, blueBottom = 0;
        for (int y = 0; y < 480; ++y) {
            // The outer edge, the middle and the inner edge of each bar.
            for (int x : {0, 40, 79, 720, 760, 799}) {
                ++barPixels;
                blackBar += picture.at(x, y) == 0;
            }
        }
        // Each of the 320 columns is two pixels wide, and the odd ones take one pixel from each.
        for (int x = 81; x < 720; x += 2) {
            for (int y = 1; y < 120; y += 2) {  // rows 0-49 of the picture
                ++bandPixels;
                blackBand += picture.at(x, y) == 0;
            }
            ++bottomPixels;  // row 199, (0, 0, 37) on the 8-bit scale
            blueBottom += picture.at(x, 478) == 0x000096;
        }
        EXPECT_EQ(blackBar, barPixels) << "letterbox bars must be black";
        // Nine tenths and not all of them, as the show may draw over the band and the ramp. The
        // bars are not the show's, so there each pixel counts.
        EXPECT_GT(blackBand, bandPixels * 9 / 10) << "the black band over the ramp";
        EXPECT_GT(blueBottom, bottomPixels * 9 / 10) << "the ramp's bottom row at (0, 0, 150)";
        shownHashes.push_back(hashOfShownPicture(picture, place));
    }

    // The key is sent after the shots, so the frames they are compared with come before the ending
    // it brings about.
    ASSERT_TRUE(pressKeys(*server, window, "space"));
    const ChildResult result = waitAtMost(*child, 120s);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(closingLine), std::string::npos) << result.out;
    expectAKeyEndedAFormation(readLines(frameLog), shownHashes);
}

// Closing the window has to act like Ctrl+C at a terminal: the exit code is 255, ^C is printed and
// the closing line is left out.
TEST_F(WindowShow, ClosingTheWindowEndsTheShowWithTheBreakExitCode)
{
    auto child = start({});
    const Window window = windowOf();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(showsThePicture(*server, window));
    server->askToClose(window);
    const ChildResult result = waitAtMost(*child, 60s);
    EXPECT_EQ(result.exitCode, 255) << result.err;
    EXPECT_NE(result.out.find("^C"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find(closingLine), std::string::npos);
    EXPECT_FALSE(server->findWindow(title, 1s).has_value()) << "the window stays open";
}

// Docks and window switchers know the window as the menu entry's program:
// its class is the entry's id, and it carries the icon in the sizes they draw.
TEST_F(WindowShow, TheWindowIsKnownByTheMenuEntrysIdAndCarriesTheIcon)
{
    auto child = start({});
    const Window window = windowOf();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(showsThePicture(*server, window));
    Display* connection = XOpenDisplay(server->display().c_str());
    ASSERT_NE(connection, nullptr);

    XClassHint hint{};
    ASSERT_NE(XGetClassHint(connection, window, &hint), 0) << "the window has no WM_CLASS";
    EXPECT_STREQ(hint.res_class, VERLUHE_APP_ID);
    EXPECT_STREQ(hint.res_name, VERLUHE_APP_ID);
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);

    // _NET_WM_ICON: for each size, width, height, then ARGB pixels, each in a long.
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom icon = XInternAtom(connection, "_NET_WM_ICON", False);
    ASSERT_EQ(XGetWindowProperty(connection, window, icon, 0, 1L << 20, False, XA_CARDINAL, &type, &format, &count, &after, &data),
              Success);
    ASSERT_NE(data, nullptr) << "the window has no icon";
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    EXPECT_EQ(format, 32);
    std::vector<unsigned long> sides;
    for (unsigned long at = 0; at + 2 <= count;) {
        const unsigned long width = values[at], height = values[at + 1];
        ASSERT_EQ(width, height);
        ASSERT_LE(at + 2 + width * height, count) << "a size cut short";
        sides.push_back(width);
        const auto pixel = [&](unsigned long x, unsigned long y) { return values[at + 2 + y * width + x] & 0xffffffffUL; };
        // Drawn for its size: a rounded square, its corners clear, its middle opaque and the V's pale blue there.
        EXPECT_LT(pixel(0, 0) >> 24, 0x80u) << width << " px: the corner";
        EXPECT_EQ(pixel(width / 2, height / 2) >> 24, 0xffu) << width << " px: the middle";
        long pale = 0;
        for (unsigned long i = 0; i < width * height; ++i)
            pale += (values[at + 2 + i] & 0xff) > 200 && (values[at + 2 + i] >> 16 & 0xff) > 180;
        EXPECT_GT(pale, static_cast<long>(width * height / 20)) << width << " px: no V";
        at += 2 + width * height;
    }
    EXPECT_EQ(sides, (std::vector<unsigned long>{16, 24, 32, 48, 64, 128}));
    XFree(data);
    XCloseDisplay(connection);

    server->askToClose(window);
    EXPECT_EQ(waitAtMost(*child, 60s).exitCode, 255);
}

// The same ending as by closing the window, but reached by the keyboard: Ctrl+C has to become a
// break and not the character code 3.
TEST_F(WindowShow, CtrlCRaisesTheBreakRequest)
{
    auto child = start({});
    const Window window = windowOf();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(showsThePicture(*server, window));
    ASSERT_TRUE(pressKeys(*server, window, "ctrl+c"));
    const ChildResult result = waitAtMost(*child, 60s);
    EXPECT_EQ(result.exitCode, 255) << result.err;
    EXPECT_NE(result.out.find("^C"), std::string::npos) << result.out;
}

// The window must change nothing in what is logged or kept. The headless run is the reference, and
// the monitor's look, the square pixels and the scale may act on the window alone.
TEST_F(WindowShow, ScriptedRunLogsTheSameFramesAsHeadlessInEveryLook)
{
    RunSetup setup = hashed(pressedAfter(477));
    const std::vector<std::string> headless = runShow(setup).logLines();
    const std::filesystem::path headlessShot = dir / "headless.png";
    // Frame 229 is kept as a picture here and in each window run below, and the files have to be
    // equal byte for byte.
    ASSERT_EQ(runChild({binary, "--headless", "--press", "477", "--screenshot", "229:" + headlessShot.string()}).exitCode, 0);
    for (const std::vector<std::string>& look : {std::vector<std::string>{}, {"--crt"}, {"--crt", "--no-aspect", "--scale", "1"}}) {
        const std::filesystem::path shot = dir / "window.png";
        std::vector<std::string> args = {"--fps", "0", "--press", "477", "--screenshot", "229:" + shot.string()};
        args.insert(args.end(), look.begin(), look.end());
        auto child = start(args);
        const ChildResult result = waitAtMost(*child, 120s);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find(closingLine), std::string::npos);
        EXPECT_EQ(readLines(frameLog), headless) << (look.empty() ? "plain" : look[0]);
        EXPECT_EQ(readWholeFile(shot), readWholeFile(headlessShot)) << "the screenshot is not the exact picture";
    }
}

TEST_F(WindowShow, WithTheFrameLogOnStandardOutputTheClosingLinesGoToStandardError)
{
    const ChildResult headless = runChild({binary, "--headless", "--press", "477", "--frame-log", "-"});
    ASSERT_EQ(headless.exitCode, 0);
    // Built without start(), which would name a log file of its own on the command line.
    Child child({binary, "--window", "--fps", "0", "--press", "477", "--frame-log", "-"},
                {server->environment(), "XDG_CONFIG_HOME=" + (dir / "config").string()});
    const ChildResult result = waitAtMost(child, 120s);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Equal as a whole text: a single line of other output would spoil the log for a program
    // reading it from a pipe.
    EXPECT_EQ(result.out, headless.out) << "standard output holds the log alone";
    EXPECT_NE(result.err.find(closingLine), std::string::npos) << result.err;
}

TEST_F(WindowShow, DefaultPaceIsSeventyFramesASecond)
{
    // Taken before the program starts, so its start-up only lengthens the time. The lower bound
    // therefore proves the pace, 140 / 70.086 = 1.998 seconds less a small allowance.
    const auto started = std::chrono::steady_clock::now();
    auto child = start({"--max-frames", "141"});
    const ChildResult result = waitAtMost(*child, 60s);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Exit code 3 says that --max-frames ended the run, not the show itself, which gives 0, nor a
    // break, which gives 255.
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_NE(result.err.find("stopped after 141 frames"), std::string::npos) << result.err;
    EXPECT_EQ(readLines(frameLog).size(), 141u);
    // 140 intervals of 1/70.086 s; the upper bound only catches a lost pace.
    EXPECT_GE(seconds, 140 / 70.086 - 0.02);
    EXPECT_LT(seconds, 15.0);
}

// A machine that cannot present 70 pictures a second: every present made
// 40 ms slow on purpose (25 a second at most). The show keeps its 70 frames
// a second, every one of them logged as in a run that shows them all, and
// only presents are left out; the window still shows the show.
TEST_F(WindowShow, PresentsThatCannotKeepThePaceAreSkippedAndEveryFrameIsStillMade)
{
    const long frames = 490;  // 7 seconds at 70 frames a second, 19.6 s if every frame were presented
    Child child({binary, "--window", "--frame-log", frameLog.string(), "--max-frames", std::to_string(frames)},
                {server->environment(), "XDG_CONFIG_HOME=" + (dir / "config").string(), "VERLUHE_TEST_PRESENT_DELAY_MS=40"});
    ASSERT_TRUE(pollUntil([&] { return !readLines(frameLog).empty(); }, 30s)) << "no frame was logged";
    const auto first = std::chrono::steady_clock::now();
    const Window window = windowOf();
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(showsThePicture(*server, window));
    const ChildResult result = waitAtMost(child, 120s);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_EQ(readLines(frameLog), unkeyedLog(frames)) << "a frame was lost or changed";
    // 489 intervals of 1/70.086 s are 7 s; at the presents' own pace they would take 19.6 s.
    EXPECT_LT(seconds, 10.0) << "the show slowed down to its presents' pace";
}

TEST_F(WindowShow, F11AndAltEnterToggleFullscreenAndNeverReachTheShow)
{
    if (!toolInstalled("openbox")) GTEST_SKIP() << "openbox is not installed";
    // The window goes fullscreen and back by asking the window manager, so one has to run before
    // the program does.
    ASSERT_TRUE(server->startWindowManager());
    // 300 frames last about 4.3 seconds at the default pace, and both key presses have to fall
    // within them.
    auto child = start({"--scale", "1", "--max-frames", "300"});
    const Window window = windowOf();
    ASSERT_NE(window, 0u);
    EXPECT_EQ(server->size(window), std::make_pair(320, 240));
    ASSERT_TRUE(pressKeys(*server, window, "F11"));
    EXPECT_TRUE(hasSize(*server, window, {1280, 1024}));
    ASSERT_TRUE(pressKeys(*server, window, "alt+Return"));
    EXPECT_TRUE(hasSize(*server, window, {320, 240}));
    const ChildResult result = waitAtMost(*child, 60s);
    EXPECT_EQ(result.exitCode, 3) << result.err;
    // A key that got through would have changed the frames after it, so an equal log shows that
    // the program kept both keys to itself.
    EXPECT_EQ(readLines(frameLog), unkeyedLog(300)) << "a key reached the show";
}

TEST_F(WindowShow, FullscreenFromTheStart)
{
    if (!toolInstalled("openbox")) GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(server->startWindowManager());
    auto child = start({"--fullscreen", "--max-frames", "200"});
    const Window window = windowOf();
    ASSERT_NE(window, 0u);
    // 1280 x 1024 is the size of the private server's screen.
    EXPECT_TRUE(hasSize(*server, window, {1280, 1024}));
    const ChildResult result = waitAtMost(*child, 60s);
    EXPECT_EQ(result.exitCode, 3) << result.err;
}

// On a bare X server no window manager makes a window fullscreen: the
// window fills the screen itself, at the start and with F11, comes back
// from it, and its picture is drawn for the size it really has: the whole
// 1280 x 960 picture between bars of 32 lines.
TEST_F(WindowShow, WithoutAWindowManagerFullscreenFillsTheScreenAndThePictureFitsIt)
{
    const auto fillsTheScreen = [&](Window window) {
        return pollUntil(
            [&] {
                const XServer::Picture picture = server->picture(window);
                if (picture.width != 1280 || picture.height != 1024 || server->position(window) != std::make_pair(0, 0)) return false;
                for (const int x : {0, 640, 1279}) {
                    // The ramp's bottom row (0, 0, 150) at the picture's last line, the bars black.
                    if (picture.at(x, 991) != 0x000096 || picture.at(x, 992) != 0 || picture.at(x, 1023) != 0 || picture.at(x, 31) != 0)
                        return false;
                }
                return true;
            },
            10s);
    };
    {
        auto child = start({"--fullscreen", "--max-frames", "300"});
        const Window window = windowOf();
        ASSERT_NE(window, 0u);
        EXPECT_TRUE(fillsTheScreen(window)) << "--fullscreen did not fill the screen with the picture";
        EXPECT_EQ(waitAtMost(*child, 60s).exitCode, 3);
    }
    auto child = start({"--scale", "1", "--max-frames", "100000"});
    const Window window = windowOf();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(hasSize(*server, window, {320, 240}));
    const std::pair<int, int> place = server->position(window);
    ASSERT_TRUE(pressKeys(*server, window, "F11"));
    EXPECT_TRUE(fillsTheScreen(window)) << "F11 did not fill the screen with the picture";
    ASSERT_TRUE(pressKeys(*server, window, "F11"));
    EXPECT_TRUE(hasSize(*server, window, {320, 240}));
    EXPECT_EQ(server->position(window), place);
    server->askToClose(window);
    EXPECT_EQ(waitAtMost(*child, 60s).exitCode, 255);
}

// What SDL holds for a window just made (a close, a move, a resize the user
// made as it first showed) is still there once the display is watched, and
// the display's own events are looked at without being queued.
TEST(DisplayWatch, TheWindowsFirstEventsOutlastTheWatchAndTheDisplaysOwnAreNotQueued)
{
    if (!toolInstalled("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    XServer server;
    ASSERT_FALSE(server.display().empty());
    ::setenv("DISPLAY", server.display().c_str(), 1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    front::window::watchEvents();
    SDL_Window* window = SDL_CreateWindow("watched", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(window);
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    front::window::watchDisplay(window);
    SDL_SetWindowSize(window, 80, 60);
    SDL_PumpEvents();
    std::vector<SDL_Event> held(64);
    held.resize(static_cast<std::size_t>(
        std::max(0, SDL_PeepEvents(held.data(), static_cast<int>(held.size()), SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT))));
    EXPECT_TRUE(std::any_of(held.begin(), held.end(), [](const SDL_Event& event) {
        return event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE;
    })) << "the window's close was dropped";
    EXPECT_TRUE(std::none_of(held.begin(), held.end(), [](const SDL_Event& event) { return event.type == SDL_SYSWMEVENT; }));
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ::unsetenv("DISPLAY");
}

TEST_F(WindowShow, OpensWhereAndAsTheUserLeftIt)
{
    const std::filesystem::path kept = dir / "config" / "verluhe" / "window";
    {
        auto child = start({});
        const Window window = windowOf();
        ASSERT_NE(window, 0u);
        EXPECT_EQ(server->size(window), std::make_pair(908, 681)) << "about two thirds of the screen's height, at 4:3";
        // The user leaves a window that shows the picture: what it is
        // changed to before that is where it first stood.
        ASSERT_TRUE(showsThePicture(*server, window));
        ASSERT_TRUE(xdotool(*server, {"windowsize", std::to_string(window), "800", "500"}));
        ASSERT_TRUE(xdotool(*server, {"windowmove", std::to_string(window), "130", "90"}));
        ASSERT_TRUE(pollUntil(
            [&] { return server->size(window) == std::make_pair(800, 500) && server->position(window) == std::make_pair(130, 90); }, 10s));
        server->askToClose(window);
        EXPECT_EQ(waitAtMost(*child, 60s).exitCode, 255);
    }
    EXPECT_EQ(readWholeFile(kept),
              "# The window of verluhe as it was left; delete a line to forget it.\n"
              "size 800 500\nposition 130 90\nfullscreen no\nscale-mode 4:3\n");

    // Opened again where it was left; --scale wins for the run and is not kept.
    for (const auto& [args, size] : {std::pair{std::vector<std::string>{}, std::make_pair(800, 500)},
                                     std::pair{std::vector<std::string>{"--scale", "1"}, std::make_pair(320, 240)}}) {
        auto child = start(args);
        const Window window = windowOf();
        ASSERT_NE(window, 0u);
        EXPECT_TRUE(hasSize(*server, window, size));
        EXPECT_EQ(server->position(window), std::make_pair(130, 90));
        server->askToClose(window);
        EXPECT_EQ(waitAtMost(*child, 60s).exitCode, 255);
        EXPECT_NE(readWholeFile(kept).find("size 800 500\n"), std::string::npos);
    }

    // A position on no display any more is not used; a file that is no such
    // file is passed over with one line, and left as it is.
    std::ofstream(kept) << "size 640 480\nposition 5000 4000\n";
    {
        auto child = start({"--max-frames", "20"});
        const Window window = windowOf();
        ASSERT_NE(window, 0u);
        EXPECT_EQ(server->position(window), std::make_pair((1280 - 640) / 2, (1024 - 480) / 2));
        EXPECT_EQ(waitAtMost(*child, 60s).exitCode, 3);
    }
    std::ofstream(kept) << "\x89PNG\n";
    auto child = start({"--max-frames", "20"});
    const ChildResult result = waitAtMost(*child, 60s);
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_EQ(
        programErrors(result.err)
            .rfind("verluhe: " + kept.string() + ": line 1, '\\x89PNG', is not a setting of the window; the window opens as by default\n",
                   0),
        0u)
        << result.err;
    EXPECT_EQ(readLines(frameLog), unkeyedLog(20));
    EXPECT_EQ(readWholeFile(kept), "\x89PNG\n") << "written over";
}

// Under a window manager that frames windows with a title bar, run after run
// with the kept file: the window opens where it was left, and a file the
// user did not change the window for is left byte for byte as it was.
TEST_F(WindowShow, UnderAWindowManagerTheKeptPlaceStaysRunAfterRunAndAMoveIsKept)
{
    if (!toolInstalled("openbox")) GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(server->startWindowManager());
    const std::filesystem::path kept = dir / "config" / "verluhe" / "window";
    std::filesystem::create_directories(kept.parent_path());
    KeptWindow left;
    left.size = Size{640, 480};
    left.position = Point{100, 100};
    const std::string keptText = formatKeptWindow(left);
    std::ofstream(kept) << keptText;

    // Where the window shows once it has shown a few frames; empty when it did not.
    const auto shownAt = [&](Child& child, Window& window) -> std::optional<std::pair<int, int>> {
        window = windowOf();
        if (window == 0) return std::nullopt;
        if (!pollUntil([&] { return readLines(frameLog).size() >= 10; }, 30s)) return std::nullopt;
        (void)child;
        return server->position(window);
    };
    std::optional<std::pair<int, int>> first;
    for (int run = 1; run <= 3; ++run) {
        auto child = start({});
        Window window = 0;
        const auto at = shownAt(*child, window);
        ASSERT_TRUE(at.has_value()) << "run " << run;
        if (!first) first = at;
        EXPECT_EQ(at, first) << "run " << run << " opened elsewhere";
        server->askToClose(window);
        EXPECT_EQ(waitAtMost(*child, 60s).exitCode, 255);
        EXPECT_EQ(readWholeFile(kept), keptText) << "run " << run << " wrote another place";
    }

    // Moved by the user: kept, and the next run opens just there.
    std::pair<int, int> moved;
    {
        auto child = start({});
        Window window = 0;
        ASSERT_TRUE(shownAt(*child, window).has_value());
        ASSERT_TRUE(xdotool(*server, {"windowmove", std::to_string(window), "300", "200"}));
        ASSERT_TRUE(pollUntil([&] { return server->position(window) != *first; }, 10s));
        moved = server->position(window);
        server->askToClose(window);
        EXPECT_EQ(waitAtMost(*child, 60s).exitCode, 255);
    }
    EXPECT_NE(readWholeFile(kept), keptText) << "the move was not kept";
    for (int run = 1; run <= 2; ++run) {
        const std::string movedText = readWholeFile(kept);
        auto child = start({});
        Window window = 0;
        EXPECT_EQ(shownAt(*child, window), moved) << "run " << run << " after the move";
        server->askToClose(window);
        EXPECT_EQ(waitAtMost(*child, 60s).exitCode, 255);
        EXPECT_EQ(readWholeFile(kept), movedText) << "run " << run << " after the move wrote another place";
    }
}

TEST_F(WindowShow, AKeptPlacePartlyOffTheScreenIsBroughtWhollyOnAndTheFileIsLeftAsItWas)
{
    const std::filesystem::path kept = dir / "config" / "verluhe" / "window";
    std::filesystem::create_directories(kept.parent_path());
    const std::string keptText = "size 640 480\nposition 1000 -100\n";
    std::ofstream(kept) << keptText;
    auto child = start({});
    const Window window = windowOf();
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(pollUntil([&] { return server->position(window) == std::make_pair(1280 - 640, 0); }, 10s))
        << server->position(window).first << "," << server->position(window).second;
    server->askToClose(window);
    EXPECT_EQ(waitAtMost(*child, 60s).exitCode, 255);
    EXPECT_EQ(readWholeFile(kept), keptText);
}

// Without a kept size the first window is about two thirds of the screen's
// height (whole multiples with --integer-scale), and --scale counts in the
// desktop's units where it is scaled (GDK_SCALE on X11).
TEST_F(WindowShow, TheFirstWindowGrowsWithTheScreenAndFollowsTheDesktopsScale)
{
    const struct {
        std::string screen;
        std::vector<std::string> args;
        std::string gdkScale;
        std::pair<int, int> size;
    } cases[] = {
        {"3840x2160x24", {}, "", {1920, 1440}},
        {"3840x2160x24", {"--integer-scale"}, "", {1920, 1440}},
        {"1280x1024x24", {"--integer-scale"}, "", {640, 480}},
        {"1280x1024x24", {"--no-aspect"}, "", {1088, 680}},
        {"1280x1024x24", {"--scale", "1"}, "2", {640, 480}},
        {"1280x1024x24", {}, "2", {908, 681}},
    };
    for (const auto& c : cases) {
        const std::string what = c.screen + " " + (c.args.empty() ? "" : c.args[0]) + " GDK_SCALE=" + c.gdkScale;
        server = std::make_unique<XServer>(c.screen);
        ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";
        std::vector<std::string> args = {binary, "--window", "--max-frames", "30", "--fps", "35"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<std::string> environment = {server->environment(), "XDG_CONFIG_HOME=" + (dir / "config").string()};
        if (!c.gdkScale.empty()) environment.push_back("GDK_SCALE=" + c.gdkScale);
        Child child(args, environment);
        const Window window = windowOf();
        ASSERT_NE(window, 0u) << what;
        EXPECT_EQ(server->size(window), c.size) << what;
        EXPECT_EQ(waitAtMost(child, 60s).exitCode, 3) << what;
    }
}

// Under a window manager's title bar and borders, a kept place partly off
// the screen is brought on with its frame: the whole frame on the screen,
// moved no further than that, and the file left as it was.
TEST_F(WindowShow, AKeptPlacePartlyOffTheScreenIsBroughtOnWithItsFrame)
{
    if (!toolInstalled("openbox")) GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(server->startWindowManager());
    const std::filesystem::path kept = dir / "config" / "verluhe" / "window";
    std::filesystem::create_directories(kept.parent_path());
    for (const std::string& place : {std::string("position 100 900"), std::string("position 1000 300")}) {
        const std::string keptText = "size 640 480\n" + place + "\n";
        std::ofstream(kept) << keptText;
        auto child = start({"--max-frames", "70"});
        const Window window = windowOf();
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(pollUntil([&] { return readLines(frameLog).size() >= 10; }, 30s));
        // _NET_FRAME_EXTENTS: left, right, top, bottom.
        Display* connection = XOpenDisplay(server->display().c_str());
        ASSERT_NE(connection, nullptr);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(connection, window, XInternAtom(connection, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data);
        ASSERT_EQ(count, 4u) << "openbox gave no frame extents";
        const auto* extents = reinterpret_cast<const unsigned long*>(data);
        const int left = static_cast<int>(extents[0]), right = static_cast<int>(extents[1]), top = static_cast<int>(extents[2]),
                  bottom = static_cast<int>(extents[3]);
        XFree(data);
        XCloseDisplay(connection);
        EXPECT_GT(top, 0) << "no title bar";
        const auto [x, y] = server->position(window);
        EXPECT_GE(x - left, 0) << place;
        EXPECT_LE(x + 640 + right, 1280) << place;
        if (place == "position 100 900") {
            EXPECT_EQ(x - left, 100) << place;
            EXPECT_EQ(y + 480 + bottom, 1024) << place << ": the frame's foot on the screen's";
        } else {
            EXPECT_EQ(x + 640 + right, 1280) << place << ": the frame's right edge on the screen's";
            EXPECT_EQ(y - top, 300) << place;
        }
        const ChildResult result = waitAtMost(*child, 60s);
        EXPECT_EQ(result.exitCode, 3) << place << " " << result.err;
        EXPECT_EQ(readWholeFile(kept), keptText) << place;
        // Gone before the next run, which would otherwise be mistaken for it.
        EXPECT_TRUE(pollUntil([&] { return !server->findWindow(title, 1s).has_value(); }, 10s));
    }
}

// On a screen smaller than the kept size the window opens smaller; the kept
// size is for the larger screen and stays, unless the user resizes.
TEST_F(WindowShow, ARunThatFellBackToASmallerSizeKeepsTheKeptSize)
{
    if (!toolInstalled("openbox")) GTEST_SKIP() << "openbox is not installed";
    server = std::make_unique<XServer>("800x600x24");
    ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";
    ASSERT_TRUE(server->startWindowManager());
    const std::filesystem::path kept = dir / "config" / "verluhe" / "window";
    std::filesystem::create_directories(kept.parent_path());
    const std::string keptText = "size 960 720\nposition 20 10\nfullscreen no\n";
    std::ofstream(kept) << keptText;
    {
        auto child = start({});
        const Window window = windowOf();
        ASSERT_NE(window, 0u);
        EXPECT_TRUE(hasSize(*server, window, {532, 399}));
        ASSERT_TRUE(pollUntil([&] { return readLines(frameLog).size() >= 10; }, 30s));
        server->askToClose(window);
        EXPECT_EQ(waitAtMost(*child, 60s).exitCode, 255);
    }
    EXPECT_EQ(readWholeFile(kept), keptText) << "the smaller size was written over the kept one";

    // Resized by the user on the small screen: that size is the one kept.
    auto child = start({});
    const Window window = windowOf();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(pollUntil([&] { return readLines(frameLog).size() >= 10; }, 30s));
    ASSERT_TRUE(xdotool(*server, {"windowsize", std::to_string(window), "560", "420"}));
    ASSERT_TRUE(hasSize(*server, window, {560, 420}));
    server->askToClose(window);
    EXPECT_EQ(waitAtMost(*child, 60s).exitCode, 255);
    EXPECT_NE(readWholeFile(kept).find("size 560 420\n"), std::string::npos) << readWholeFile(kept);
}

TEST_F(WindowShow, FullscreenToggledByTheUserIsKept)
{
    if (!toolInstalled("openbox")) GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(server->startWindowManager());
    {
        auto child = start({"--scale", "1"});
        const Window window = windowOf();
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(pressKeys(*server, window, "F11"));
        ASSERT_TRUE(hasSize(*server, window, {1280, 1024}));
        server->askToClose(window);
        EXPECT_EQ(waitAtMost(*child, 60s).exitCode, 255);
    }
    const std::string kept = readWholeFile(dir / "config" / "verluhe" / "window");
    EXPECT_NE(kept.find("fullscreen yes\n"), std::string::npos) << kept;
    // Nothing had been kept before this run, so the size --scale gave must leave no size line at
    // all. The size the window had in fullscreen must not be kept either.
    EXPECT_EQ(kept.find("size "), std::string::npos) << "--scale was kept: " << kept;
    // No --fullscreen this time: the window has to take it from the file.
    auto child = start({"--max-frames", "100"});
    const Window window = windowOf();
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(hasSize(*server, window, {1280, 1024}));
    EXPECT_EQ(waitAtMost(*child, 60s).exitCode, 3);
}

// An interrupt is turned into a break, with its output and exit code, while a termination ends the
// process by the signal itself. Pausing adds the harder case, in which the program waits for a key
// that does not come.
TEST_F(WindowShow, InterruptIsABreakAndTerminationEndsAtOnceEvenWhilePaused)
{
    // The window is opened after the program's handlers are in place: a
    // signal from then on is the program's to act on, paused or not.
    const struct {
        int signalNumber;
        bool paused;
        int exitCode;
        int endingSignal;
        const char* out;
    } cases[] = {
        {SIGINT, false, 255, 0, "^C"},
        {SIGTERM, false, 128 + SIGTERM, SIGTERM, ""},
        {SIGINT, true, 255, 0, "^C"},
        {SIGTERM, true, 128 + SIGTERM, SIGTERM, ""},
    };
    // A termination is expected as 128 + 15 = 143 together with signal 15, an interrupt as 255 and
    // no signal. An empty expected output is found in any text, so the rows for SIGTERM say
    // nothing about what was printed.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signalNumber)) + (c.paused ? ", paused" : ""));
        auto child = start({});
        const Window window = windowOf();
        ASSERT_NE(window, 0u);
        if (c.paused) {
            ASSERT_TRUE(pressKeys(*server, window, "Pause"));
            // Waits for the title, as the signal has to arrive while the pause is in effect.
            ASSERT_TRUE(server->findWindow(title + " (paused)", 10s).has_value()) << "the title does not say paused";
        }
        child->signal(c.signalNumber);
        const TimedResult ended = timedWait(*child, 60s);
        // Far below the 60 seconds allowed for the wait, so a program that acts on the signal only
        // after some other event fails here.
        EXPECT_LT(ended.seconds, 10) << "the signal waited for a key";
        EXPECT_EQ(ended.result.exitCode, c.exitCode) << ended.result.err;
        EXPECT_EQ(ended.result.signal, c.endingSignal);
        EXPECT_NE(ended.result.out.find(c.out), std::string::npos) << ended.result.out;
        EXPECT_FALSE(server->findWindow(title, 1s).has_value()) << "the window stays open";
    }
}

// With the server gone the program can no longer show anything, but the files it was writing must
// still be finished. The log is compared with the show, and the recording with the log.
TEST_F(WindowShow, LostDisplayEndsWithOneLineAndACompleteFrameLogAndRecording)
{
    const std::filesystem::path gif = dir / "show.gif";
    auto child = start({"--record", gif.string()});
    const Window window = windowOf();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(showsThePicture(*server, window));
    server->stop();
    const ChildResult result = waitAtMost(*child, 30s);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(programErrors(result.err), "verluhe: the display was lost\n");
    const std::vector<std::string> logged = readLines(frameLog);
    ASSERT_FALSE(logged.empty());
    // How many frames came before the loss differs from run to run, so the reference is made as
    // long as the log.
    const std::vector<std::string> unkeyed = unkeyedLog(static_cast<long>(logged.size()));
    EXPECT_EQ(logged, unkeyed);
    const DecodedGif decoded = decodeGif(gif.string());
    ASSERT_TRUE(decoded.valid) << decoded.error;
    // Repeats are taken out on both sides, so the recording need not hold a picture once for each
    // frame in which it stood unchanged.
    EXPECT_EQ(withoutRepeats(decoded.hashes), withoutRepeats(hashesOf(logged)));
}

TEST_F(WindowShow, AWindowEndedFromOutsideIsAClosedWindowOrALostDisplayWithTheRecordingComplete)
{
    // What window managers' "close" and "kill" do: the window destroyed
    // under the program, or its connection cut by the server.
    const struct {
        const char* how;
        int exitCode;
        std::string err;
        std::string out;
    } cases[] = {
        {"windowclose", 255, "", "^C\n"},
        {"windowkill", 1, "verluhe: the display was lost\n", ""},
    };
    // Both rounds write the same log and recording, so each is read and compared before the next
    // round starts.
    for (const auto& c : cases) {
        const std::filesystem::path gif = dir / "show.gif";
        auto child = start({"--record", gif.string()});
        const Window window = windowOf();
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(showsThePicture(*server, window));
        ASSERT_TRUE(xdotool(*server, {c.how, std::to_string(window)})) << c.how;
        const ChildResult result = waitAtMost(*child, 60s);
        // A destroyed window counts as a break, a cut connection as an error: 255 with ^C on
        // standard output, or 1 with a line on standard error. The two outputs are compared whole,
        // so neither case may print what belongs to the other.
        EXPECT_EQ(result.exitCode, c.exitCode) << c.how << result.err;
        EXPECT_EQ(programErrors(result.err), c.err) << c.how;
        EXPECT_EQ(result.out, c.out) << c.how;
        const DecodedGif decoded = decodeGif(gif.string());
        ASSERT_TRUE(decoded.valid) << c.how << decoded.error;
        const std::vector<std::string> logged = hashesOf(readLines(frameLog));
        ASSERT_FALSE(logged.empty());
        EXPECT_EQ(withoutRepeats(decoded.hashes), withoutRepeats(logged)) << c.how;
    }
}

namespace {

// The pictures the screenshot keys have kept in the folder, by name.
// The pictures a user finds in the folder; not one still being written under its hidden temporary name.
std::vector<std::string> picturesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name.front() != '.') names.push_back(name);
    }
    // A folder lists its files in no set order. Sorted, the second picture of a frame comes first,
    // since '-' is before '.': verluhe-5-2.png, then verluhe-5.png. The pause test relies on this.
    std::sort(names.begin(), names.end());
    return names;
}

bool waitForPictures(const std::filesystem::path& folder, std::size_t count)
{
    // Up to 200 waits of 50 ms, ten seconds in all. The count is then compared exactly, so one
    // picture too many fails as well.
    for (int attempt = 0; attempt < 200 && picturesIn(folder).size() < count; ++attempt) std::this_thread::sleep_for(50ms);
    return picturesIn(folder).size() == count;
}

// The frame-log hash of a 4:3 screenshot: each screen pixel read back from its block.
std::string hashOfScreenshot(const std::filesystem::path& file)
{
    const DecodedPng png = decodePng(file.string());
    // The reading below holds for a picture twice as wide as the screen and 480 high. Any other
    // file gives an empty hash, which equals no logged one.
    if (!png.valid || !png.indexed || png.width != 640 || png.height != 480) return {};
    std::vector<std::uint8_t> screen;
    for (int y = 0; y < 200; ++y) {
        // Finds the first line of the picture that shows screen row y. Rows are 2.4 lines high on
        // average, so their starts do not lie at even steps, and the program's own mapping is
        // asked instead.
        int row = 0;
        while (record::sourceRow(row, png.height) < y) ++row;
        for (int x = 0; x < 320; ++x) {
            // Takes the left pixel of each block two wide; the offset is in pixels first and then
            // times 3 for the bytes of red, green and blue.
            const std::uint8_t* pixel = &png.rgb[(static_cast<std::size_t>(row) * png.width + 2 * x) * 3];
            screen.insert(screen.end(), pixel, pixel + 3);
        }
    }
    return hashOfEightBit(screen.data());
}

}  // namespace

// --- the whole program in a native Wayland window ----------------------------

namespace {

// The counterpart of the X fixture for Wayland. A test first calls startCompositor(), as start()
// and screenshot() use the compositor; it may do so again for another scale or title bar. A
// pictures folder is added for the screenshot key.
class WaylandShow : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"cage", "grim", "wtype"}) {
            if (!toolInstalled(tool)) GTEST_SKIP() << tool << " is not installed (scripts/setup installs it for the tests)";
        }
        if (std::string(VERLUHE_DESKTOP_SHIM).empty())
            GTEST_SKIP() << "the desktop shim was not built: libwlroots-dev is not installed (scripts/setup installs it for the tests)";
        dir = freshTempDir("wayland-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        frameLog = dir / "frames.log";
        pictures = dir / "pictures";
        // Made beforehand, so that the folder can be listed even when no picture was kept.
        std::filesystem::create_directories(pictures);
    }
    void TearDown() override
    {
        compositor.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    void startCompositor(int scale, TitleBars titleBars = TitleBars::Compositor)
    {
        // Assigning the new compositor would construct it while the old one still ran; this ends
        // the old one first.
        compositor.reset();  // one at a time: each one reaps its own client
        compositor = std::make_unique<WaylandCompositor>(scale, titleBars);
        ASSERT_TRUE(compositor->running()) << "cage did not start: " << compositor->log();
    }

    // The program with only the Wayland display: no X display to fall back on.
    std::unique_ptr<Child> start(std::vector<std::string> args)
    {
        args.insert(args.begin(), {binary, "--window", "--frame-log", frameLog.string()});
        std::vector<std::string> environment = compositor->environment();
        environment.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
        environment.push_back("XDG_PICTURES_DIR=" + pictures.string());
        return std::make_unique<Child>(args, environment);
    }

    // Polls until the output shows the show going on: two pictures unlike
    // each other, neither of them black.
    bool showsTheShowMoving()
    {
        // Stays empty until a picture that is not black was seen. That one is then kept, and a
        // later one has to differ from it.
        std::vector<std::uint32_t> first;
        return pollUntil(
            [&] {
                const XServer::Picture now = screenshot();
                // A failed screenshot has no pixels, counts as black and is tried again.
                if (!drawsSomething(now)) return false;
                if (first.empty()) first = now.pixels;
                return now.pixels != first;
            },
            30s);
    }

    // The output's picture, in real pixels.
    XServer::Picture screenshot()
    {
        XServer::Picture picture;
        const std::string file = (dir / "screen.png").string();
        if (!compositor->tool({"/usr/bin/grim", file})) return picture;
        const DecodedPng png = decodePng(file);
        picture.width = png.width;
        picture.height = png.height;
        // Packs three bytes into 0xRRGGBB, the form of the X server's pictures, so the same checks
        // serve both. An invalid file leaves the pixels empty.
        for (std::size_t at = 0; png.valid && at + 2 < png.rgb.size(); at += 3) {
            picture.pixels.push_back(static_cast<std::uint32_t>(png.rgb[at]) << 16 | static_cast<std::uint32_t>(png.rgb[at + 1]) << 8 |
                                     png.rgb[at + 2]);
        }
        return picture;
    }

    std::unique_ptr<WaylandCompositor> compositor;
    std::filesystem::path dir;
    std::filesystem::path frameLog;
    std::filesystem::path pictures;
};

}  // namespace

TEST_F(WaylandShow, NativeWindowShowsTheExactPictureInRealPixelsAtScaleTwoAndAKeyEndsAFormation)
{
    startCompositor(2);
    auto child = start({"--fps", "20"});
    const std::optional<std::string> appId = compositor->waitForAppId(title);
    ASSERT_TRUE(appId.has_value()) << "no window titled " << title << "\n" << waitAtMost(*child, 1s).err;
    // The menu entry's id, by which the desktop finds the window's name and icon.
    EXPECT_EQ(*appId, VERLUHE_APP_ID);
    ASSERT_TRUE(showsTheShowMoving()) << "no frames drawn";

    // Cage shows the window over the whole output, 640 x 360 at scale 2:
    // 1280 x 720 real pixels, the 960 x 720 picture in their middle, crisp
    // in real pixels.
    const Rect place{160, 0, 960, 720};
    std::vector<std::string> shownHashes;
    for (int shot = 0; shot < 4; ++shot) {
        std::this_thread::sleep_for(170ms);
        const XServer::Picture picture = screenshot();
        ASSERT_EQ(std::make_pair(picture.width, picture.height), std::make_pair(1280, 720));
        long barPixels = 0, blackBar = 0;
        for (int y = 0; y < 720; y += 3) {
            for (int x : {0, 80, 159, 1120, 1200, 1279}) {
                ++barPixels;
                blackBar += picture.at(x, y) == 0;
            }
        }
        EXPECT_EQ(blackBar, barPixels) << "letterbox bars must be black";
        shownHashes.push_back(hashOfShownPicture(picture, place));
    }

    // The virtual keyboard waits a second before it types, for the window to
    // take it as the seat's keyboard first. The keys come with wtype's own
    // keymap: PrtSc keeps the picture (under another keymap its key code is
    // another key), then space ends the formation.
    ASSERT_TRUE(compositor->tool({"/usr/bin/wtype", "-s", "1000", "-k", "Print", "-s", "300", " "}));
    const ChildResult result = waitAtMost(*child, 120s);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(closingLine), std::string::npos) << result.out;
    const std::vector<std::string> logged = readLines(frameLog);
    expectAKeyEndedAFormation(logged, shownHashes);

    const std::vector<std::string> kept = picturesIn(pictures);
    ASSERT_EQ(kept.size(), 1u) << "PrtSc kept no picture";
    const std::string frame = kept[0].substr(8, kept[0].size() - 12);  // verluhe-N.png
    EXPECT_EQ(programErrors(result.err), "verluhe: frame " + frame + " kept as " + (pictures / kept[0]).string() + "\n");
    const long n = std::stol(frame);
    ASSERT_LE(n, static_cast<long>(logged.size()));
    EXPECT_EQ(hashOfScreenshot(pictures / kept[0]), hashesOf(logged)[static_cast<std::size_t>(n - 1)]);
}

TEST_F(WaylandShow, ClosingTheNativeWindowIsABreakAndItsFramesAreExact)
{
    // Also where the compositor leaves the title bar to the window: libdecor
    // draws it, and the window is shown all the same.
    for (const TitleBars titleBars : {TitleBars::Compositor, TitleBars::Window}) {
        SCOPED_TRACE(titleBars == TitleBars::Compositor ? "the compositor's title bar" : "the window's own title bar");
        startCompositor(1, titleBars);
        auto child = start({});
        ASSERT_TRUE(compositor->waitForWindow(title)) << "no window titled " << title << "\n" << waitAtMost(*child, 1s).err;
        ASSERT_TRUE(showsTheShowMoving()) << "no frames drawn";
        compositor->closeWindow();
        const ChildResult result = waitAtMost(*child, 60s);
        EXPECT_EQ(result.exitCode, 255) << result.err;
        EXPECT_NE(result.out.find("^C"), std::string::npos) << result.out;
        // Only the break goes into the setup; the helper adds the hashes. Scripted at the right
        // frame, it has to give the log that closing the window gave.
        expectScriptedInputGivesTheLog(readLines(frameLog), [](long after) {
            RunSetup setup;
            setup.keyScript.breaks.insert(after);
            return setup;
        });
    }
}

TEST_F(WaylandShow, LostCompositorEndsWithOneLineAndACompleteFrameLog)
{
    startCompositor(1);
    auto child = start({});
    ASSERT_TRUE(compositor->waitForWindow(title)) << "no window titled " << title << "\n" << waitAtMost(*child, 1s).err;
    ASSERT_TRUE(showsTheShowMoving()) << "no frames drawn";
    // Ends the compositor under the running program, which has to finish its log as it does when
    // an X server goes.
    compositor->stop();
    const ChildResult result = waitAtMost(*child, 30s);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(programErrors(result.err), "verluhe: the display was lost\n");
    const std::vector<std::string> logged = readLines(frameLog);
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged, unkeyedLog(static_cast<long>(logged.size())));
}

// --- the picture against the graphics' own two-step stretch ---------------

namespace {

// Every pixel its own colour: each blend of two rows or columns shows.
pc::Vga noisyFrame()
{
    pc::Vga vga;
    pc::switchMode(vga, pc::MODE_GRAPHICS);
    // A fixed seed gives the same frame in each run, so a difference found once can be found
    // again.
    std::mt19937 random(1995);
    for (auto& colour : vga.dac)
        colour = {static_cast<std::uint8_t>(random() % 64), static_cast<std::uint8_t>(random() % 64),
                  static_cast<std::uint8_t>(random() % 64)};
    for (auto& pixel : vga.displayMemory) pixel = static_cast<std::uint8_t>(random());
    return vga;
}

// The picture as the graphics made it before it was blended here: the frame
// nearest-neighbour into a texture of whole multiples, that one stretched
// smoothly to the picture's size; 0xRRGGBB, rows top to bottom.
std::vector<std::uint32_t> twoStepPicture(SDL_Renderer* renderer, const pc::Vga& vga, const PictureLayout& layout)
{
    ScreenPalette colours{};
    convertPalette(vga.dac, colours);
    std::vector<std::uint32_t> screen(320 * 200);
    convertFrame(vga.displayMemory, colours, screen.data(), 320 * 4);
    const Rect& place = layout.picture;
    SDL_Texture* frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 320, 200);
    SDL_Texture* prescaled =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 320 * layout.prescaleX, 200 * layout.prescaleY);
    SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, place.width, place.height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(place.width) * place.height);
    // If a texture could not be made the picture stays black, and the comparison fails on that
    // instead of the drawing running into a null texture.
    if (frame && prescaled && picture) {
        SDL_UpdateTexture(frame, nullptr, screen.data(), 320 * 4);
        // The mode of the texture copied from decides how it is stretched: nearest for the first
        // step, which keeps the pixels' hard edges, and linear for the second, which blends them.
        SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
        SDL_SetTextureScaleMode(prescaled, SDL_ScaleModeLinear);
        SDL_SetRenderTarget(renderer, prescaled);
        SDL_RenderCopy(renderer, frame, nullptr, nullptr);
        SDL_SetRenderTarget(renderer, picture);
        SDL_RenderCopy(renderer, prescaled, nullptr, nullptr);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), place.width * 4);
        // Drawing goes back to the window before the textures are destroyed, one of which was the
        // target until now.
        SDL_SetRenderTarget(renderer, nullptr);
    }
    for (SDL_Texture* texture : {frame, prescaled, picture}) {
        if (texture) SDL_DestroyTexture(texture);
    }
    // Drops the alpha, so that the pixels compare with the server's pictures.
    for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
}

// Compares channel by channel, since a difference of the whole numbers would mislead: 0x010000 and
// 0 are one level apart in red but 65536 as numbers. The casts come before the subtraction, which
// would wrap around if unsigned.
int channelDifference(std::uint32_t a, std::uint32_t b)
{
    int largest = 0;
    for (const int shift : {16, 8, 0})
        largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return largest;
}

}  // namespace

TEST(WindowPicture, IsWithinOneLevelOfTheGraphicsTwoStepStretchAtEverySize)
{
    if (!toolInstalled("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    XServer server("1920x1440x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    const pc::Vga vga = noisyFrame();
    {
        front::FrontendSettings settings;
        settings.scale = 1;
        settings.pace.framesPerSecond = 0;
        host::HostControls controls;
        WindowFrontend window(settings, controls);
        SDL_Window* referenceWindow = SDL_CreateWindow("two steps", 0, 0, 64, 64, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        ASSERT_NE(referenceWindow, nullptr) << SDL_GetError();
        SDL_Renderer* reference = SDL_CreateRenderer(referenceWindow, -1, SDL_RENDERER_TARGETTEXTURE);
        ASSERT_NE(reference, nullptr) << SDL_GetError();
        const auto shown = server.findWindow(title);
        ASSERT_TRUE(shown.has_value());

        const struct {
            Size output;
            bool squarePixels;
        } cases[] = {
            {{960, 720}, false},   {{1280, 960}, false}, {{1366, 768}, false}, {{1920, 1080}, false},
            {{1920, 1440}, false}, {{800, 480}, false},  {{1000, 700}, false}, {{200, 150}, false},
        };
        for (const auto& c : cases) {
            const PictureLayout layout = layoutPicture(c.output, false, c.squarePixels);
            window.placeWindow({0, 0, c.output.width, c.output.height});
            // Presented until the window has its new size, then again to be read back.
            for (int attempt = 0; attempt < 50 && server.size(*shown) != std::make_pair(c.output.width, c.output.height); ++attempt) {
                window.present(vga);
                std::this_thread::sleep_for(50ms);
            }
            for (int again = 0; again < 3; ++again) {
                window.present(vga);  // the graphics may take a frame to follow a new size
                std::this_thread::sleep_for(50ms);
            }
            const XServer::Picture picture = server.picture(*shown);
            ASSERT_EQ(std::make_pair(picture.width, picture.height), std::make_pair(c.output.width, c.output.height));
            const std::vector<std::uint32_t> expected = twoStepPicture(reference, vga, layout);
            int largest = 0;
            long differing = 0;
            for (int y = 0; y < layout.picture.height; ++y) {
                for (int x = 0; x < layout.picture.width; ++x) {
                    const int difference = channelDifference(picture.at(layout.picture.x + x, layout.picture.y + y),
                                                             expected[static_cast<std::size_t>(y) * layout.picture.width + x]);
                    largest = std::max(largest, difference);
                    differing += difference != 0;
                }
            }
            EXPECT_LE(largest, 1) << c.output.width << "x" << c.output.height << ": " << differing << " pixels differ";
            for (const Rect& bar : letterboxBars(c.output, layout.picture)) {
                EXPECT_EQ(picture.at(bar.x + bar.width / 2, bar.y + bar.height / 2), 0u) << "a bar is not black";
            }
        }
        SDL_DestroyRenderer(reference);
        SDL_DestroyWindow(referenceWindow);
    }
}

namespace {

// The top-level windows with the title, in the order the server keeps them.
std::vector<Window> windowsTitled(Display* display, const std::string& wanted)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> found;
    // Lists the root window's direct children. That finds the program's windows because no window
    // manager runs here to put them into frames of its own.
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name && wanted == name) found.push_back(children[i]);
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
}

// One of two windows shown side by side: the presenter it is made with and,
// where it matters, whether it must show its picture through its own surface.
struct SideWindow {
    const char* presenter;
    std::optional<bool> throughSurface;
};

// Two windows side by side on a fresh Xvfb, both given every frame of a show
// and both resized at the given frames; the first window presents as it
// does, the second makes and uploads every frame whole.
struct SideBySide {
    std::string screen;  // Xvfb's screen
    SideWindow first, second;
    bool noAspect = false;
    std::vector<std::pair<long, Size>> sizes;  // the windows' size from the given frame on
    long pressedAfter = 0;                     // the frame after which a key ends the show
    int secondX = 0;                           // where the second window sits, beside the first, uncovered
    bool presentWhileWaiting = false;          // present both again while waiting for the same picture
};

// What one pass (plain or with the monitor's look) found.
struct SideBySidePass {
    bool crt = false;
    int exitCode = -1;
    long checked = 0;  // the frames compared
    long wrong = 0;    // the frames whose pictures differed
    std::string firstWrong;
};

// Runs the show once plain and once with the monitor's look, comparing the
// two windows' shown pixels after every frame.
void showSideBySide(const SideBySide& how, std::vector<SideBySidePass>& passes)
{
    XServer server(how.screen);
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    Display* connection = XOpenDisplay(server.display().c_str());
    ASSERT_NE(connection, nullptr);
    for (const bool crt : {false, true}) {
        SCOPED_TRACE(crt ? "--crt" : "plain");
        front::FrontendSettings settings;
        settings.scale = 1;
        settings.pace.framesPerSecond = 0;
        settings.noAspect = how.noAspect;
        settings.crt = crt;
        host::HostControls controls;
        setenv("VERLUHE_TEST_PRESENTER", how.first.presenter, 1);
        WindowFrontend mine(settings, controls);
        const auto first = server.findWindow(title);
        ASSERT_TRUE(first.has_value());
        if (how.first.throughSurface) {
            EXPECT_EQ(mine.throughSurface(), *how.first.throughSurface);
        }
        setenv("VERLUHE_TEST_PRESENTER", how.second.presenter, 1);
        WindowFrontend whole(settings, controls);
        unsetenv("VERLUHE_TEST_PRESENTER");
        if (how.second.throughSurface) {
            EXPECT_EQ(whole.throughSurface(), *how.second.throughSurface);
        }
        std::vector<Window> windows;
        for (const auto deadline = std::chrono::steady_clock::now() + 20s;
             windows.size() < 2 && std::chrono::steady_clock::now() < deadline;)
            windows = windowsTitled(connection, title);
        ASSERT_EQ(windows.size(), 2u);
        const Window other = windows[0] == *first ? windows[1] : windows[0];
        Size size{};
        SideBySidePass pass;
        pass.crt = crt;
        RunSetup setup = pressedAfter(how.pressedAfter);
        setup.probe = [&](const pc::Pc& pc) {
            for (const auto& [frame, next] : how.sizes) {
                if (frame != pc.frameNumber) continue;
                size = next;
                mine.placeWindow({0, 0, size.width, size.height});
                whole.placeWindow({how.secondX, 0, size.width, size.height});
                for (const auto deadline = std::chrono::steady_clock::now() + 10s;
                     (server.size(*first) != std::make_pair(size.width, size.height) ||
                      server.size(other) != std::make_pair(size.width, size.height)) &&
                     std::chrono::steady_clock::now() < deadline;) {
                    mine.present(pc.vga);
                    whole.present(pc.vga);
                }
            }
            mine.present(pc.vga);
            whole.redrawWhole();
            whole.present(pc.vga);
            ++pass.checked;
            if (pass.wrong > 0) return;  // the first is told
            // The graphics may take a moment to show what they were given.
            bool same = false;
            for (const auto deadline = std::chrono::steady_clock::now() + 2s; !same && std::chrono::steady_clock::now() < deadline;) {
                // What a window moved away from uncovers is put again once the window hears of it, at its next
                // present; the GL may take a frame to follow a new size.
                if (how.presentWhileWaiting && deadline - std::chrono::steady_clock::now() < 1900ms) {
                    mine.present(pc.vga);
                    whole.present(pc.vga);
                }
                XSync(connection, False);
                same = shownPixels(connection, *first, size.width, size.height) == shownPixels(connection, other, size.width, size.height);
            }
            if (!same && ++pass.wrong) {
                pass.firstWrong =
                    "frame " + std::to_string(pc.frameNumber) + " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
                const auto shown = shownPixels(connection, *first, size.width, size.height);
                const auto theirs = shownPixels(connection, other, size.width, size.height);
                long differing = 0;
                for (std::size_t i = 0; i < shown.size() && i < theirs.size(); ++i) {
                    if (shown[i] == theirs[i]) continue;
                    if (differing++ == 0)
                        pass.firstWrong += ", first at (" + std::to_string(i % static_cast<std::size_t>(size.width)) + ", " +
                                           std::to_string(i / static_cast<std::size_t>(size.width)) + "): " + std::to_string(shown[i]) +
                                           " against " + std::to_string(theirs[i]);
                }
                pass.firstWrong += ", " + std::to_string(differing) + " pixels differ";
            }
        };
        pass.exitCode = runShow(setup).exitCode;
        passes.push_back(pass);
    }
    XCloseDisplay(connection);
}

}  // namespace

// The window makes again and uploads only what changed in each frame: side
// by side with a window that makes and uploads every frame whole, it shows
// the same picture after every frame of a whole show (its fades included),
// through resizes, plain and with the monitor's look.
TEST(WindowPicture, OnlyWhatChangedIsUploadedAndThePictureIsTheWholeRedraws)
{
    if (!toolInstalled("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    std::vector<SideBySidePass> passes;
    // The renderer's textures in both (the window's surface on Xvfb's software
    // GL is the next test's). The window's size from the given frame on: whole
    // multiples (the frame's own texture), a smooth step, too few lines for
    // scanlines and room for them.
    ASSERT_NO_FATAL_FAILURE(
        showSideBySide({.screen = "2560x1600x24",
                        .first = {"renderer", std::nullopt},
                        .second = {"renderer", std::nullopt},
                        .noAspect = true,
                        .sizes = {{1, {640, 400}}, {200, {700, 500}}, {400, {960, 720}}, {500, {1280, 800}}, {600, {333, 250}}},
                        .pressedAfter = 700,
                        .secondX = 1280},
                       passes));
    ASSERT_EQ(passes.size(), 2u);
    for (const SideBySidePass& pass : passes) {
        SCOPED_TRACE(pass.crt ? "--crt" : "plain");
        EXPECT_EQ(pass.exitCode, 0);
        EXPECT_EQ(pass.checked, 730) << "the whole show";
        EXPECT_EQ(pass.wrong, 0) << "first at " << pass.firstWrong;
    }
}

// Where the renderer draws on the CPU the window shows its picture through
// its own surface, putting only what changed: side by side with the GL
// renderer's window, made and uploaded whole every frame, it shows the same
// picture pixel for pixel after every frame of the show's first formations
// and fades, at the sizes fullscreen takes and through resizes, plain and
// with the monitor's look.
TEST(WindowPicture, ThroughTheWindowsSurfaceThePictureIsTheRenderersPixelForPixel)
{
    if (!toolInstalled("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    std::vector<SideBySidePass> passes;
    // Smooth steps fullscreen on 1920 x 1080 and 1366 x 768 and in a small
    // window, whole multiples across (960 x 720: the texture's columns
    // repeated) and both ways (1600 x 1200: the frame's own pixels repeated).
    ASSERT_NO_FATAL_FAILURE(
        showSideBySide({.screen = "3840x1200x24",
                        .first = {"surface", true},
                        .second = {"renderer", false},
                        .sizes = {{1, {1920, 1080}}, {130, {960, 720}}, {260, {1600, 1200}}, {390, {1366, 768}}, {470, {333, 250}}},
                        .pressedAfter = 520,
                        .secondX = 1920,
                        .presentWhileWaiting = true},
                       passes));
    ASSERT_EQ(passes.size(), 2u);
    for (const SideBySidePass& pass : passes) {
        SCOPED_TRACE(pass.crt ? "--crt" : "plain");
        EXPECT_EQ(pass.exitCode, 0);
        EXPECT_GT(pass.checked, 520);
        EXPECT_EQ(pass.wrong, 0) << "first at " << pass.firstWrong;
    }
}

// --version names the SDL this process runs with, the one the loader finds.
TEST(WindowLibrary, VersionNamesTheSdlTheWindowRunsWith)
{
    SDL_version linked{};
    SDL_GetVersion(&linked);
    const std::string expected = "\nThe window runs with SDL " + std::to_string(linked.major) + "." + std::to_string(linked.minor) + "." +
                                 std::to_string(linked.patch) + ".\n";
    const ChildResult version = runChild({binary, "--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.out.find(expected), std::string::npos) << version.out;
    // A folder of LD_LIBRARY_PATH comes first, as the loader takes it.
    const std::filesystem::path folder = freshTempDir("sdl-library");
    std::ofstream(folder / "libSDL2-2.0.so.0.3004.7").close();
    std::filesystem::create_symlink("libSDL2-2.0.so.0.3004.7", folder / "libSDL2-2.0.so.0");
    const ChildResult other = runChild({binary, "--version"}, {"LD_LIBRARY_PATH=/nowhere:" + folder.string()});
    EXPECT_NE(other.out.find("\nThe window runs with SDL 2.30.7.\n"), std::string::npos) << other.out;
    std::filesystem::remove_all(folder);
}

// No server listens at this display, so opening the window fails at once. One line has to say so,
// with nothing on standard output.
TEST(WindowNoDisplay, WithoutADisplayTheWindowSaysSoInOneLine)
{
    const ChildResult result = runChild({binary, "--window"}, {"DISPLAY=:65000"});
    const std::string err = programErrors(result.err);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("verluhe: cannot open a window", 0), 0u) << err;
    EXPECT_TRUE(result.out.empty());
}

TEST_F(WindowShow, PauseHoldsTheShowUntilAKeyThatNeverReachesItAndScreenshotsKeepThePicture)
{
    // The pictures folder the desktop names in user-dirs.dirs, before $XDG_PICTURES_DIR.
    const std::filesystem::path home = dir / "home", pictures = home / "Bilder", elsewhere = dir / "elsewhere";
    std::filesystem::create_directories(pictures);
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directories(dir / "config");
    std::ofstream(dir / "config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    // Built without start(), as HOME has to lead to this test's folder: the pictures folder in
    // user-dirs.dirs is given relative to it.
    Child child({binary, "--window", "--scale", "2", "--frame-log", frameLog.string(), "--max-frames", "600", "--record",
                 (dir / "paused.gif").string()},
                {server->environment(), "HOME=" + home.string(), "XDG_CONFIG_HOME=" + (dir / "config").string(),
                 "XDG_PICTURES_DIR=" + elsewhere.string()});
    const Window window = windowOf();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(showsThePicture(*server, window));

    // Pause: the title says so, and the show holds its frame.
    ASSERT_TRUE(pressKeys(*server, window, "Pause"));
    ASSERT_TRUE(server->findWindow(title + " (paused)", 10s).has_value()) << "the title does not say paused";
    // At scale 2 the window is 640 x 480 and the picture fills it, so there are no bars to leave
    // out.
    const std::string held = hashOfShownPicture(server->picture(window), {0, 0, 640, 480});
    // The window has had the focus since Pause was sent, so the key is sent without focusing it
    // again. It must keep a picture and leave the pause in effect.
    ASSERT_TRUE(xdotool(*server, {"key", "Print"}));
    ASSERT_TRUE(waitForPictures(pictures, 1));
    // About 70 frames would come in this second.
    std::this_thread::sleep_for(1s);  // long enough for frames to come, were they not held
    EXPECT_EQ(hashOfShownPicture(server->picture(window), {0, 0, 640, 480}), held) << "a frame was drawn while paused";
    // The second key keeps the same frame a second later: no frame came meanwhile, and nothing is overwritten.
    ASSERT_TRUE(xdotool(*server, {"key", "ctrl+F5"}));
    ASSERT_TRUE(waitForPictures(pictures, 2));
    // The name with -2 sorts first, so kept[1] is the first picture taken and kept[0] the second.
    const std::vector<std::string> kept = picturesIn(pictures);
    ASSERT_EQ(kept.size(), 2u);
    const std::string frame = kept[1].substr(8, kept[1].size() - 12);  // verluhe-N.png, after verluhe-N-2.png
    EXPECT_EQ(kept, (std::vector<std::string>{"verluhe-" + frame + "-2.png", "verluhe-" + frame + ".png"}));
    EXPECT_TRUE(picturesIn(elsewhere).empty()) << "$XDG_PICTURES_DIR was taken over user-dirs.dirs";

    // Any key resumes and is swallowed: the show goes on as if none had been pressed.
    ASSERT_TRUE(xdotool(*server, {"key", "space"}));
    EXPECT_TRUE(server->findWindow(title, 10s).has_value()) << "the title still says paused";
    const ChildResult result = waitAtMost(child, 120s);
    EXPECT_EQ(result.exitCode, 3) << result.err;
    const std::vector<std::string> logged = readLines(frameLog);
    // The key that resumed is not in the log, for it would have ended a formation, and neither are
    // frames drawn during the pause.
    EXPECT_EQ(logged, unkeyedLog(600));
    // A recording holds no pause: the GIF is the one of the same frames played straight through.
    const ChildResult straight = runChild({binary, "--headless", "--max-frames", "600", "--record", (dir / "straight.gif").string()});
    EXPECT_EQ(straight.exitCode, 3);
    EXPECT_EQ(readWholeFile(dir / "paused.gif"), readWholeFile(dir / "straight.gif"));

    // Each screenshot is that frame of the log, pixel for pixel, said in one line.
    const long n = std::stol(frame);
    // The frame number from the file's name is used as an index next, so it must lie within the
    // log.
    ASSERT_GE(static_cast<long>(logged.size()), n);
    const std::string loggedHash = logged[static_cast<std::size_t>(n - 1)].substr(logged[static_cast<std::size_t>(n - 1)].rfind(' ') + 1);
    EXPECT_EQ(loggedHash, held);
    for (const std::string& name : kept) EXPECT_EQ(hashOfScreenshot(pictures / name), loggedHash) << name;
    // Counts hidden files too, which picturesIn() leaves out.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pictures), {}), 2) << "a temporary file left beside the pictures";
    // In the order the keys were pressed, so the name without a suffix comes first.
    EXPECT_EQ(programErrors(result.err), "verluhe: frame " + frame + " kept as " + (pictures / kept[1]).string() + "\n" +
                                             "verluhe: frame " + frame + " kept as " + (pictures / kept[0]).string() + "\n" +
                                             "verluhe: stopped after 600 frames\n");
}

// A click in the window is the space bar, as on the page: the key ended the
// formation it came in, and the show ran on to its end.
TEST_F(WindowShow, AMouseButtonIsTheSpaceBarAsAClickOnThePage)
{
    auto child = start({"--fps", "70"});
    const Window window = windowOf();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(showsThePicture(*server, window));
    ASSERT_TRUE(xdotool(*server, {"mousemove", "--window", std::to_string(window), "200", "150", "click", "1"}));
    const ChildResult result = waitAtMost(*child, 120s);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(closingLine), std::string::npos) << result.out;
    expectScriptedInputGivesTheLog(readLines(frameLog), [](long after) { return pressedAfter(after); });
}

// A game controller's button is the space bar too: a virtual controller,
// plugged in while the window is open, opened by the window and pressed.
TEST(WindowControllers, AGameControllersButtonIsTheSpaceBar)
{
    if (!toolInstalled("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    XServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    // Whether the window has the focus is the window manager's: here there is none.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    front::FrontendSettings settings;
    settings.scale = 1;
    settings.pace.framesPerSecond = 0;
    host::HostControls controls;
    WindowFrontend frontend(settings, controls);
    pc::Pc machine;

    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.name = "verluhe test pad";
    const int device = SDL_JoystickAttachVirtualEx(&description);
    ASSERT_GE(device, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device)) << "no mapping for the virtual pad";
    SDL_Joystick* pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    frontend.pollInput(machine);  // the window opens the controller it is told of
    EXPECT_TRUE(machine.keyboard.buffer.empty()) << "plugging in is no key";

    for (const int button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START}) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, button, SDL_PRESSED), 0) << SDL_GetError();
        EXPECT_TRUE(pollUntil(
            [&] {
                frontend.pollInput(machine);
                return !machine.keyboard.buffer.empty();
            },
            10s))
            << "button " << button;
        EXPECT_EQ(machine.keyboard.buffer, (std::deque<pc::Key>{pc::characterKey(32)})) << "button " << button;
        machine.keyboard.buffer.clear();
        ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, button, SDL_RELEASED), 0);
        frontend.pollInput(machine);
        EXPECT_TRUE(machine.keyboard.buffer.empty()) << "a release is no key";
    }
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(device);
    frontend.pollInput(machine);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
}
