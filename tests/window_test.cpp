// The window front-end: its scaling geometry, palette conversion and key
// mapping as pure functions, and the whole program in a real window on a
// private X server (Xvfb), driven with real key presses from xdotool and
// checked against the X server's own picture of the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "child_process.h"
#include "host/visible_picture.h"
#include "front/window/window_geometry.h"
#include "front/window/window_keys.h"
#include "front/window/window_palette.h"
#include "record/png_writer.h"
#include "record_decode.h"
#include "show_run.h"
#include "shown_picture.h"
#include "window_x_server.h"

using namespace front::window;
using namespace std::chrono_literals;

// --- geometry ----------------------------------------------------------------

TEST(WindowGeometry, PictureIsCentredLetterboxedAndEnlargedByWholeMultiplesFirst)
{
    const struct {
        Size output;
        bool wholeMultiples, squarePixels;
        PictureLayout expected;
    } cases[] = {
        // 4:3 exactly: three times 320 x 240; columns exact, rows 3.6 tall.
        {{960, 720}, false, false, {{0, 0, 960, 720}, 3, 3, true}},
        // Five times: rows exactly six tall, no smooth step at all.
        {{1600, 1200}, false, false, {{0, 0, 1600, 1200}, 5, 6, false}},
        // Wide window: bars left and right.
        {{1920, 1080}, false, false, {{240, 0, 1440, 1080}, 4, 5, true}},
        // Tall window: bars top and bottom.
        {{800, 1000}, false, false, {{0, 200, 800, 600}, 2, 3, true}},
        // Square pixels, 16:10.
        {{1280, 800}, false, true, {{0, 0, 1280, 800}, 4, 4, false}},
        {{1920, 1080}, false, true, {{96, 0, 1728, 1080}, 5, 5, true}},
        // Whole multiples only: the largest N x 320 x 240 that fits.
        {{1920, 1080}, true, false, {{320, 60, 1280, 960}, 4, 4, true}},
        {{1920, 1080}, true, true, {{160, 40, 1600, 1000}, 5, 5, false}},
        // Smaller than one multiple: fitted after all, shrunk smoothly.
        {{200, 150}, true, false, {{0, 0, 200, 150}, 1, 1, true}},
        // A degenerate output still gives a picture.
        {{0, 0}, false, false, {{0, 0, 1, 1}, 1, 1, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layoutPicture(c.output, c.wholeMultiples, c.squarePixels), c.expected)
            << c.output.width << "x" << c.output.height << " whole " << c.wholeMultiples << " square " << c.squarePixels;
    }
}

TEST(WindowGeometry, WholeMultiplesKeepEveryColumnTheSameWidthAtEverySize)
{
    for (int width = 320; width <= 3840; width += 37) {
        for (int height = 240; height <= 2160; height += 53) {
            const PictureLayout layout = layoutPicture({width, height}, true, false);
            EXPECT_EQ(layout.picture.width % 320, 0) << width << "x" << height;
            EXPECT_EQ(layout.picture.width / 320 * 240, layout.picture.height);
            EXPECT_LE(layout.picture.x + layout.picture.width, width);
            EXPECT_LE(layout.picture.y + layout.picture.height, height);
        }
    }
}

TEST(WindowGeometry, LetterboxBarsCoverExactlyWhatThePictureLeaves)
{
    const struct {
        Size output;
        Rect picture;
        std::vector<Rect> bars;
    } cases[] = {
        {{960, 720}, {0, 0, 960, 720}, {}},
        {{1920, 1080}, {240, 0, 1440, 1080}, {{0, 0, 240, 1080}, {1680, 0, 240, 1080}}},
        {{800, 1000}, {0, 200, 800, 600}, {{0, 0, 800, 200}, {0, 800, 800, 200}}},
        {{1920, 1080}, {320, 60, 1280, 960}, {{0, 0, 1920, 60}, {0, 1020, 1920, 60}, {0, 60, 320, 960}, {1600, 60, 320, 960}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(letterboxBars(c.output, c.picture), c.bars) << c.output.width << "x" << c.output.height;
        long covered = static_cast<long>(c.picture.width) * c.picture.height;
        for (const Rect& bar : c.bars) covered += static_cast<long>(bar.width) * bar.height;
        EXPECT_EQ(covered, static_cast<long>(c.output.width) * c.output.height);
    }
}

TEST(WindowGeometry, FirstWindowSizeFitsTheDesktopOrFollowsScale)
{
    const struct {
        int scale;
        bool squarePixels;
        Size desktop, expected;
    } cases[] = {
        {0, false, {1920, 1080}, {960, 720}},
        {0, false, {3840, 2160}, {960, 720}},
        {0, false, {1024, 768}, {640, 480}},
        {0, false, {300, 200}, {320, 240}},
        {0, false, {0, 0}, {960, 720}},  // desktop unknown
        {0, true, {1920, 1080}, {960, 600}},
        {2, false, {1920, 1080}, {640, 480}},
        {5, false, {800, 600}, {1600, 1200}},  // asked for, so given
        {4, true, {1920, 1080}, {1280, 800}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firstWindowSize(c.scale, c.squarePixels, c.desktop), c.expected) << c.scale << " " << c.desktop.width;
    }
}

// --- palette -----------------------------------------------------------------

TEST(WindowPalette, SixBitIntensitiesSpanTheFullEightBitRange)
{
    pc::Palette dac{};
    dac[0] = {0, 0, 0};
    dac[1] = {63, 63, 63};
    dac[2] = {0, 0, 37};  // the bottom rows of the backdrop
    dac[3] = {1, 32, 62};
    ScreenPalette colours{};
    convertPalette(dac, colours);
    EXPECT_EQ(colours[0], 0xFF000000u);
    EXPECT_EQ(colours[1], 0xFFFFFFFFu);
    EXPECT_EQ(colours[2], 0xFF000096u);  // 150, not 37 << 2 = 148
    EXPECT_EQ(colours[3], 0xFF0482FBu);
}

TEST(WindowPalette, FrameIsConvertedRowByRowIntoAPitchedTexture)
{
    pc::Vga vga;
    vga.dac[7] = {63, 0, 0};
    vga.dac[9] = {0, 63, 0};
    vga.displayMemory[0] = 7;
    vga.displayMemory[319] = 9;
    vga.displayMemory[320] = 9;
    vga.displayMemory[63999] = 7;
    ScreenPalette colours{};
    convertPalette(vga.dac, colours);
    constexpr int pitch = 1300;  // wider than 320 pixels, as textures often are
    std::vector<std::uint32_t> pixels(pitch / 4 * 200, 0x12345678u);
    convertFrame(vga.displayMemory, colours, pixels.data(), pitch);
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * (pitch / 4) + x]; };
    EXPECT_EQ(at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(at(319, 0), 0xFF00FF00u);
    EXPECT_EQ(at(0, 1), 0xFF00FF00u);
    EXPECT_EQ(at(1, 1), colours[0]);
    EXPECT_EQ(at(319, 199), 0xFFFF0000u);
    EXPECT_EQ(at(320, 0), 0x12345678u);  // padding untouched
}

// --- keys --------------------------------------------------------------------

namespace {

SDL_Keysym keysym(SDL_Keycode key, std::uint16_t modifiers = KMOD_NONE, SDL_Scancode position = SDL_SCANCODE_UNKNOWN)
{
    SDL_Keysym result{};
    result.sym = key;
    result.mod = modifiers;
    result.scancode = position;
    return result;
}

KeyAction code(std::uint8_t character) { return pc::characterKey(character); }
KeyAction extended(std::uint8_t scanCode) { return pc::extendedKey(scanCode); }
const KeyAction nothing{};
const KeyAction breakRequest{host::HostCommand::Break};
const KeyAction toggle{host::HostCommand::Fullscreen};
const KeyAction pauseCommand{host::HostCommand::Pause};
const KeyAction screenshot{host::HostCommand::Screenshot};

}  // namespace

TEST(WindowKeys, KeyPressesGiveThePcsCodes)
{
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
        {"\xC3\xA4", {132}},          // ä
        {"\xC3\x9F", {225}},          // ß
        {"\xC2\xA3", {156}},          // £
        {"\xC2\xB0", {248}},          // °
        {"\xE2\x82\xAC", {}},         // € was not on the PC
        {"\xF0\x9F\x98\x80", {}},     // nor any emoji
        {"ab", {97, 98}},             // an input method may send several at once
        {"a\xFF" "b", {97}},          // broken UTF-8: what came before it
        {"\xC3", {}},                 // cut short
    };
    for (const auto& c : cases) EXPECT_EQ(textCodes(c.typed), c.expected) << c.typed;
}

TEST(WindowKeys, TextCountsExceptWithCtrlOrLeftAlt)
{
    EXPECT_TRUE(textCounts(KMOD_NONE));
    EXPECT_TRUE(textCounts(KMOD_LSHIFT | KMOD_CAPS | KMOD_NUM));
    EXPECT_TRUE(textCounts(KMOD_RALT));  // AltGr makes characters
    EXPECT_FALSE(textCounts(KMOD_LCTRL));
    EXPECT_FALSE(textCounts(KMOD_LALT));
}

// --- the whole program in a window on a private X server ------------------

namespace {

const std::string binary = VERLUHE_BINARY;
const std::string title = "Verluhe 1995";
const std::string closingLine = "Verluhe   1995";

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
    const std::string id = std::to_string(window);
    return xdotool(server, {"windowfocus", "--sync", id}) && xdotool(server, {"key", "--delay", "30", keys});
}

std::vector<std::string> hashesOf(const std::vector<std::string>& logLines)
{
    std::vector<std::string> hashes;
    for (const std::string& line : logLines) hashes.push_back(line.substr(line.rfind(' ') + 1));
    return hashes;
}

// The frame log of the show without any key, frames 1 to frames.
std::vector<std::string> unkeyedLog(long frames)
{
    RunSetup setup = hashed(bounded(frames));
    return runShow(setup).logLines();
}

class WindowShow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!toolInstalled("Xvfb") || !toolInstalled("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        server = std::make_unique<XServer>();
        ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";
        dir = freshTempDir("window-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        frameLog = dir / "frames.log";
    }
    void TearDown() override
    {
        server.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    std::unique_ptr<Child> start(std::vector<std::string> args)
    {
        args.insert(args.begin(), {binary, "--window", "--frame-log", frameLog.string()});
        return std::make_unique<Child>(args, std::vector<std::string>{server->environment()});
    }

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

TEST_F(WindowShow, ShowsTheExactPictureLetterboxedAndAKeyEndsAFormationAndTheShow)
{
    // Slow enough that a frame stays on the screen while it is read back.
    auto child = start({"--scale", "2", "--fps", "20"});
    const Window window = windowOf();
    ASSERT_NE(window, 0u);
    EXPECT_EQ(server->size(window), std::make_pair(640, 480));

    // Wider than 4:3: the 640 x 480 picture in the middle, black bars beside it.
    ASSERT_TRUE(xdotool(*server, {"windowsize", std::to_string(window), "800", "480"}));
    std::this_thread::sleep_for(500ms);
    const Rect place{80, 0, 640, 480};
    std::vector<std::string> shownHashes;
    for (int shot = 0; shot < 4; ++shot) {
        std::this_thread::sleep_for(170ms);
        const XServer::Picture picture = server->picture(window);
        ASSERT_EQ(picture.width, 800);
        ASSERT_EQ(picture.height, 480);
        long barPixels = 0, blackBar = 0, bandPixels = 0, blackBand = 0, bottomPixels = 0, blueBottom = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x : {0, 40, 79, 720, 760, 799}) {
                ++barPixels;
                blackBar += picture.at(x, y) == 0;
            }
        }
        for (int x = 81; x < 720; x += 2) {
            for (int y = 1; y < 120; y += 2) {  // rows 0-49 of the picture
                ++bandPixels;
                blackBand += picture.at(x, y) == 0;
            }
            ++bottomPixels;  // row 199, (0, 0, 37) on the 8-bit scale
            blueBottom += picture.at(x, 478) == 0x000096;
        }
        EXPECT_EQ(blackBar, barPixels) << "letterbox bars must be black";
        EXPECT_GT(blackBand, bandPixels * 9 / 10) << "the black band over the ramp";
        EXPECT_GT(blueBottom, bottomPixels * 9 / 10) << "the ramp's bottom row at (0, 0, 150)";
        shownHashes.push_back(hashOfShownPicture(picture, place));
    }

    ASSERT_TRUE(pressKeys(*server, window, "space"));
    const ChildResult result = waitAtMost(*child, 120s);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(closingLine), std::string::npos) << result.out;

    // The key ended the formation it came in: the log is the one of a
    // scripted key right after the frame before the first difference.
    const std::vector<std::string> shown = readLines(frameLog);
    const std::vector<std::string> unkeyed = unkeyedLog(static_cast<long>(shown.size()) + 200);
    const auto firstDifference = std::mismatch(shown.begin(), shown.end(), unkeyed.begin()).first - shown.begin();
    ASSERT_GT(firstDifference, 1);
    bool matchesScriptedKey = false;
    for (const long after : {firstDifference, firstDifference - 1}) {
        RunSetup setup = hashed(pressedAfter(after));
        matchesScriptedKey = matchesScriptedKey || runShow(setup).logLines() == shown;
    }
    EXPECT_TRUE(matchesScriptedKey) << "first frame unlike the unkeyed show: " << firstDifference + 1;

    // What the server showed is one of the logged frames, pixel for pixel.
    const std::vector<std::string> logged = hashesOf(shown);
    const bool oneMatches = std::any_of(shownHashes.begin(), shownHashes.end(), [&](const std::string& hash) {
        return !hash.empty() && std::find(logged.begin(), logged.end(), hash) != logged.end();
    });
    EXPECT_TRUE(oneMatches) << "no screenshot reproduces a logged frame";
}

TEST_F(WindowShow, ClosingTheWindowEndsTheShowWithTheBreakExitCode)
{
    auto child = start({});
    const Window window = windowOf();
    ASSERT_NE(window, 0u);
    std::this_thread::sleep_for(500ms);
    server->askToClose(window);
    const ChildResult result = waitAtMost(*child, 60s);
    EXPECT_EQ(result.exitCode, 255) << result.err;
    EXPECT_NE(result.out.find("^C"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find(closingLine), std::string::npos);
    EXPECT_FALSE(server->findWindow(title, 1s).has_value()) << "the window stays open";
}

TEST_F(WindowShow, CtrlCRaisesTheBreakRequest)
{
    auto child = start({});
    const Window window = windowOf();
    ASSERT_NE(window, 0u);
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(pressKeys(*server, window, "ctrl+c"));
    const ChildResult result = waitAtMost(*child, 60s);
    EXPECT_EQ(result.exitCode, 255) << result.err;
    EXPECT_NE(result.out.find("^C"), std::string::npos) << result.out;
}

TEST_F(WindowShow, ScriptedRunLogsTheSameFramesAsHeadless)
{
    auto child = start({"--fps", "0", "--press", "477"});
    const ChildResult result = waitAtMost(*child, 120s);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(closingLine), std::string::npos);
    RunSetup setup = hashed(pressedAfter(477));
    EXPECT_EQ(readLines(frameLog), runShow(setup).logLines());
}

TEST_F(WindowShow, DefaultPaceIsSeventyFramesASecond)
{
    const auto started = std::chrono::steady_clock::now();
    auto child = start({"--max-frames", "141"});
    const ChildResult result = waitAtMost(*child, 60s);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_NE(result.err.find("stopped after 141 frames"), std::string::npos) << result.err;
    EXPECT_EQ(readLines(frameLog).size(), 141u);
    // 140 intervals of 1/70.086 s; the upper bound only catches a lost pace.
    EXPECT_GE(seconds, 140 / 70.086 - 0.02);
    EXPECT_LT(seconds, 15.0);
}

TEST_F(WindowShow, F11AndAltEnterToggleFullscreenAndNeverReachTheShow)
{
    if (!toolInstalled("openbox")) GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(server->startWindowManager());
    auto child = start({"--scale", "1", "--max-frames", "300"});
    const Window window = windowOf();
    ASSERT_NE(window, 0u);
    EXPECT_EQ(server->size(window), std::make_pair(320, 240));
    ASSERT_TRUE(pressKeys(*server, window, "F11"));
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(server->size(window), std::make_pair(1280, 1024));
    ASSERT_TRUE(pressKeys(*server, window, "alt+Return"));
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(server->size(window), std::make_pair(320, 240));
    const ChildResult result = waitAtMost(*child, 60s);
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_EQ(readLines(frameLog), unkeyedLog(300)) << "a key reached the show";
}

TEST_F(WindowShow, FullscreenFromTheStart)
{
    if (!toolInstalled("openbox")) GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(server->startWindowManager());
    auto child = start({"--fullscreen", "--max-frames", "200"});
    const Window window = windowOf();
    ASSERT_NE(window, 0u);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(server->size(window), std::make_pair(1280, 1024));
    const ChildResult result = waitAtMost(*child, 60s);
    EXPECT_EQ(result.exitCode, 3) << result.err;
}

TEST_F(WindowShow, InterruptIsABreakAndTerminationEndsAtOnce)
{
    const struct {
        int signalNumber;
        int exitCode;
        const char* out;
    } cases[] = {{SIGINT, 255, "^C"}, {SIGTERM, 128 + SIGTERM, ""}};
    for (const auto& c : cases) {
        auto child = start({});
        ASSERT_NE(windowOf(), 0u);
        std::this_thread::sleep_for(300ms);
        child->signal(c.signalNumber);
        const ChildResult result = waitAtMost(*child, 60s);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
        EXPECT_FALSE(server->findWindow(title, 1s).has_value()) << "the window stays open";
    }
}

TEST_F(WindowShow, LostDisplayEndsWithOneLineAndACompleteFrameLogAndRecording)
{
    const std::filesystem::path gif = dir / "show.gif";
    auto child = start({"--record", gif.string()});
    ASSERT_NE(windowOf(), 0u);
    std::this_thread::sleep_for(500ms);
    server->stop();
    const ChildResult result = waitAtMost(*child, 30s);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(programErrors(result.err), "verluhe: the display was lost\n");
    const std::vector<std::string> logged = readLines(frameLog);
    ASSERT_FALSE(logged.empty());
    const std::vector<std::string> unkeyed = unkeyedLog(static_cast<long>(logged.size()));
    EXPECT_EQ(logged, unkeyed);
    const DecodedGif decoded = decodeGif(gif.string());
    ASSERT_TRUE(decoded.valid) << decoded.error;
    EXPECT_EQ(withoutRepeats(decoded.hashes), withoutRepeats(hashesOf(logged)));
}

TEST_F(WindowShow, AWindowEndedFromOutsideIsAClosedWindowOrALostDisplayWithTheRecordingComplete)
{
    // What window managers' "close" and "kill" do: the window destroyed
    // under the program, or its connection cut by the server.
    const struct { const char* how; int exitCode; std::string err; std::string out; } cases[] = {
        {"windowclose", 255, "", "^C\n"},
        {"windowkill", 1, "verluhe: the display was lost\n", ""},
    };
    for (const auto& c : cases) {
        const std::filesystem::path gif = dir / "show.gif";
        auto child = start({"--record", gif.string()});
        const Window window = windowOf();
        ASSERT_NE(window, 0u);
        std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(xdotool(*server, {c.how, std::to_string(window)})) << c.how;
        const ChildResult result = waitAtMost(*child, 60s);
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

TEST(WindowNoDisplay, WithoutADisplayTheWindowSaysSoInOneLine)
{
    const ChildResult result = runChild({binary, "--window"}, {"DISPLAY=:65000"});
    const std::string err = programErrors(result.err);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("verluhe: cannot open a window", 0), 0u) << err;
    EXPECT_TRUE(result.out.empty());
}

namespace {

// The pictures the screenshot keys have kept in the folder, by name.
std::vector<std::string> picturesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

bool waitForPictures(const std::filesystem::path& folder, std::size_t count)
{
    for (int attempt = 0; attempt < 200 && picturesIn(folder).size() < count; ++attempt) std::this_thread::sleep_for(50ms);
    return picturesIn(folder).size() == count;
}

// The frame-log hash of a 4:3 screenshot: each screen pixel read back from its block.
std::string hashOfScreenshot(const std::filesystem::path& file)
{
    const DecodedPng png = decodePng(file.string());
    if (!png.valid || !png.indexed || png.width != 640 || png.height != 480) return {};
    std::vector<std::uint8_t> screen;
    for (int y = 0; y < 200; ++y) {
        int row = 0;
        while (record::sourceRow(row, png.height) < y) ++row;
        for (int x = 0; x < 320; ++x) {
            const std::uint8_t* pixel = &png.rgb[(static_cast<std::size_t>(row) * png.width + 2 * x) * 3];
            screen.insert(screen.end(), pixel, pixel + 3);
        }
    }
    return hashOfEightBit(screen.data());
}

}  // namespace

TEST_F(WindowShow, PauseHoldsTheShowUntilAKeyThatNeverReachesItAndScreenshotsKeepThePicture)
{
    const std::filesystem::path pictures = dir / "pictures";
    std::filesystem::create_directories(pictures);
    Child child({binary, "--window", "--scale", "2", "--frame-log", frameLog.string(), "--max-frames", "600", "--record", (dir / "paused.gif").string()},
                {server->environment(), "XDG_PICTURES_DIR=" + pictures.string()});
    const Window window = windowOf();
    ASSERT_NE(window, 0u);
    std::this_thread::sleep_for(1s);

    // Pause: the title says so, and the show holds its frame.
    ASSERT_TRUE(pressKeys(*server, window, "Pause"));
    ASSERT_TRUE(server->findWindow(title + " (paused)", 10s).has_value()) << "the title does not say paused";
    const std::string held = hashOfShownPicture(server->picture(window), {0, 0, 640, 480});
    ASSERT_TRUE(xdotool(*server, {"key", "Print"}));
    ASSERT_TRUE(waitForPictures(pictures, 1));
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(hashOfShownPicture(server->picture(window), {0, 0, 640, 480}), held) << "a frame was drawn while paused";
    // The second key keeps the same frame a second later: no frame came meanwhile, and nothing is overwritten.
    ASSERT_TRUE(xdotool(*server, {"key", "ctrl+F5"}));
    ASSERT_TRUE(waitForPictures(pictures, 2));
    const std::vector<std::string> kept = picturesIn(pictures);
    ASSERT_EQ(kept.size(), 2u);
    const std::string frame = kept[1].substr(8, kept[1].size() - 12);  // verluhe-N.png, after verluhe-N-2.png
    EXPECT_EQ(kept, (std::vector<std::string>{"verluhe-" + frame + "-2.png", "verluhe-" + frame + ".png"}));

    // Any key resumes and is swallowed: the show goes on as if none had been pressed.
    ASSERT_TRUE(xdotool(*server, {"key", "space"}));
    EXPECT_TRUE(server->findWindow(title, 10s).has_value()) << "the title still says paused";
    const ChildResult result = waitAtMost(child, 120s);
    EXPECT_EQ(result.exitCode, 3) << result.err;
    const std::vector<std::string> logged = readLines(frameLog);
    EXPECT_EQ(logged, unkeyedLog(600));
    // A recording holds no pause: the GIF is the one of the same frames played straight through.
    const ChildResult straight = runChild({binary, "--headless", "--max-frames", "600", "--record", (dir / "straight.gif").string()});
    EXPECT_EQ(straight.exitCode, 3);
    EXPECT_EQ(readWholeFile(dir / "paused.gif"), readWholeFile(dir / "straight.gif"));

    // Each screenshot is that frame of the log, pixel for pixel, said in one line.
    const long n = std::stol(frame);
    ASSERT_GE(static_cast<long>(logged.size()), n);
    const std::string loggedHash = logged[static_cast<std::size_t>(n - 1)].substr(logged[static_cast<std::size_t>(n - 1)].rfind(' ') + 1);
    EXPECT_EQ(loggedHash, held);
    for (const std::string& name : kept) EXPECT_EQ(hashOfScreenshot(pictures / name), loggedHash) << name;
    EXPECT_EQ(programErrors(result.err), "verluhe: frame " + frame + " kept as " + (pictures / kept[1]).string() + "\n" +
                                             "verluhe: frame " + frame + " kept as " + (pictures / kept[0]).string() + "\n" +
                                             "verluhe: stopped after 600 frames\n");
}

