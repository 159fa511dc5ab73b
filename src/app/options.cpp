#include "app/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "record/record_target.h"

namespace app {

namespace {

struct RawOptions {
    bool window = false, terminal = false, headless = false;
    bool root = false;
    std::string windowId;
    std::optional<double> fps;
    std::string pretype;
    std::vector<std::string> presses;
    std::vector<std::string> breaks;
    std::string frameLog;
    std::optional<long> maxFrames;
    bool loop = false;
    std::optional<double> flicker;
    std::string record;
    std::vector<std::string> screenshots;
    int scalePng = 1;
    int scale = 0;
    bool fullscreen = false, integerScale = false, noAspect = false;
};

struct UsageError {
    std::string message;
};

// An X window id as xwininfo and the screensaver daemon write it: decimal or 0x and hex.
std::optional<unsigned long> parseWindowId(const std::string& text)
{
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    unsigned long id = 0;
    const auto [end, error] = std::from_chars(first, last, id, hex ? 16 : 10);
    if (error != std::errc{} || end != last || first == last || id == 0) return std::nullopt;
    return id;
}

void defineOptions(CLI::App& cli, RawOptions& raw)
{
    auto* window = cli.add_flag("--window", raw.window, "Play in a window (the default with a graphical display)");
    auto* terminal = cli.add_flag("--terminal", raw.terminal, "Play in this terminal (the default without one)");
    auto* headless = cli.add_flag("--headless", raw.headless, "Play without showing anything");
    auto* root = cli.add_flag("--root", raw.root, "Be a screensaver: draw into $XSCREENSAVER_WINDOW, else the root window");
    auto* windowId = cli.add_option("--window-id", raw.windowId, "Be a screensaver in the X window ID (decimal or 0x...)")
        ->type_name("ID");
    window->excludes(terminal, headless, root, windowId);
    terminal->excludes(headless, root, windowId);
    headless->excludes(root, windowId);
    root->excludes(windowId);
    cli.add_option("--fps", raw.fps, "Frames per second, 0 = unpaced (default 70.086; headless: unpaced)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--pretype", raw.pretype, "Comma-separated keys already waiting at the start");
    cli.add_option("--press", raw.presses, "Press KEY (default space) right after frame N; repeatable")
        ->type_name("N[:KEY]");
    cli.add_option("--break", raw.breaks, "A Ctrl-Break right after frame N; repeatable")->type_name("N");
    cli.add_option("--frame-log", raw.frameLog, "Write one line per frame: N FORMATION SHA256 (- = stdout)")
        ->type_name("FILE");
    cli.add_option("--max-frames", raw.maxFrames, "Stop after frame N (exit code 3)")
        ->check(CLI::PositiveNumber)->type_name("N");
    cli.add_flag("--loop", raw.loop, "Play the show again and again, each time on a fresh PC");
    cli.add_option("--flicker", raw.flicker, "Press space once the flicker has run SECONDS (in a loop: default 15)")
        ->check(CLI::PositiveNumber)->type_name("SECONDS");
    cli.add_option("--record", raw.record, "Record every frame: .gif, %d.png, .mp4, .webm, .mkv")->type_name("FILE");
    cli.add_option("--screenshot", raw.screenshots, "Save frame N as a PNG; repeatable")->type_name("N:FILE");
    cli.add_option("--scale-png", raw.scalePng, "Write PNGs K times larger, 4:3 corrected")
        ->check(CLI::Range(1, 16))->type_name("K");
    cli.add_option("--scale", raw.scale, "Window size N x 320 x 240")->check(CLI::Range(1, 16))->type_name("N");
    cli.add_flag("--fullscreen", raw.fullscreen, "Start in fullscreen");
    cli.add_flag("--integer-scale", raw.integerScale, "Scale by whole multiples only");
    cli.add_flag("--no-aspect", raw.noAspect, "Show square pixels instead of 4:3");
    cli.set_version_flag("--version", std::string("verluhe ") + VERLUHE_VERSION);
}

Options convert(const RawOptions& raw)
{
    Options options;
    if (raw.window) options.frontend = FrontendChoice::Window;
    if (raw.terminal) options.frontend = FrontendChoice::Terminal;
    if (raw.headless) options.frontend = FrontendChoice::Headless;
    if (raw.root || !raw.windowId.empty()) options.frontend = FrontendChoice::Screensaver;
    options.framesPerSecond = raw.fps;

    if (!raw.pretype.empty()) {
        const auto keys = pc::parseKeyList(raw.pretype);
        if (!keys) throw UsageError{"--pretype: '" + raw.pretype + "' is not a list of keys"};
        options.keyScript.pretyped = *keys;
    }
    for (const std::string& text : raw.presses) {
        const auto press = pc::parsePress(text);
        if (!press) throw UsageError{"--press: '" + text + "' is not N[:KEY]"};
        options.keyScript.presses.emplace(press->first, press->second);
    }
    for (const std::string& text : raw.breaks) {
        const auto frame = pc::parseFrameNumber(text);
        if (!frame) throw UsageError{"--break: '" + text + "' is not a frame number"};
        options.keyScript.breaks.insert(*frame);
    }
    options.frameLog = raw.frameLog;
    options.maxFrames = raw.maxFrames.value_or(0);
    // A screensaver plays on until the daemon ends it.
    options.loop = raw.loop || options.frontend == FrontendChoice::Screensaver;
    options.flickerSeconds = raw.flicker;

    front::FrontendSettings& settings = options.frontendSettings;
    settings.scale = raw.scale;
    settings.fullscreen = raw.fullscreen;
    settings.integerScale = raw.integerScale;
    settings.noAspect = raw.noAspect;
    if (!raw.windowId.empty()) {
        const auto id = parseWindowId(raw.windowId);
        if (!id) throw UsageError{"--window-id: '" + raw.windowId + "' is not a window id (decimal or 0x...)"};
        settings.targetWindow = *id;
    }
    // The screensaver daemon names the window it made for us in the environment.
    const char* given = std::getenv("XSCREENSAVER_WINDOW");
    if (raw.root && given && *given) {
        const auto id = parseWindowId(given);
        if (!id) throw UsageError{std::string("--root: XSCREENSAVER_WINDOW '") + given + "' is not a window id"};
        settings.targetWindow = *id;
    }

    record::RecordSettings& record = options.recordSettings;
    record.recordFile = raw.record;
    if (!raw.record.empty()) {
        try {
            record::recordTarget(raw.record);
        } catch (const std::invalid_argument& error) {
            throw UsageError{std::string("--record: ") + error.what()};
        }
    }
    record.pngScale = raw.scalePng;
    // The screenshot key keeps the 4:3 picture on screen: at least twice the PC's size.
    settings.screenshotScale = std::max(2, raw.scalePng);
    for (const std::string& text : raw.screenshots) {
        const std::size_t colon = text.find(':');
        const auto frame = pc::parseFrameNumber(text.substr(0, colon == std::string::npos ? 0 : colon));
        if (!frame || colon + 1 >= text.size() || !record::hasPngEnding(text.substr(colon + 1))) {
            throw UsageError{"--screenshot: '" + text + "' is not N:FILE.png"};
        }
        record.screenshots.emplace_back(*frame, text.substr(colon + 1));
    }
    return options;
}

}  // namespace

std::variant<Options, EarlyExit> parseOptions(int argc, char** argv)
{
    CLI::App cli("Verluhe 1995: a self-running particle show for a VGA PC, played today.", "verluhe");
    RawOptions raw;
    defineOptions(cli, raw);
    try {
        cli.parse(argc, argv);
        return convert(raw);
    } catch (const CLI::CallForHelp&) {
        std::fputs(cli.help().c_str(), stdout);
        return EarlyExit{0};
    } catch (const CLI::CallForVersion&) {
        std::printf("verluhe %s\n", VERLUHE_VERSION);
        return EarlyExit{0};
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "verluhe: %s\n", error.what());
        return EarlyExit{2};
    } catch (const UsageError& error) {
        std::fprintf(stderr, "verluhe: %s\n", error.message.c_str());
        return EarlyExit{2};
    }
}

}  // namespace app
