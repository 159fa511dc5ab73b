#include "app/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/output_names.h"
#include "app/window_id.h"
#include "front/window/kept_window.h"
#include "record/record_target.h"
#include "record/video_recorder.h"
#include "settings/run_settings.h"

namespace app {

namespace {

struct RawOptions {
    bool window = false, terminal = false, headless = false;
    bool root = false;
    std::optional<std::string> windowId;
    std::optional<std::string> fps;
    std::string pretype;
    std::vector<std::string> presses;
    std::vector<std::string> breaks;
    std::optional<std::string> frameLog;
    std::optional<std::string> maxFrames;
    bool loop = false;
    std::optional<std::string> flicker;
    std::optional<std::string> record;
    std::vector<std::string> screenshots;
    int scalePng = 1;
    int scale = 0;
    bool fullscreen = false, integerScale = false, noAspect = false, crt = false;
};

struct UsageError {
    std::string message;
};

void defineOptions(CLI::App& cli, RawOptions& raw)
{
    auto* window = cli.add_flag("--window", raw.window, "Play in a window (the default with a graphical display)");
    auto* terminal = cli.add_flag("--terminal", raw.terminal, "Play in this terminal (the default without one)");
    auto* headless = cli.add_flag("--headless", raw.headless, "Play without showing anything");
    auto* root = cli.add_flag("--root", raw.root, "Be a screensaver: draw into $XSCREENSAVER_WINDOW, else the root window");
    auto* windowId = cli.add_option("--window-id", raw.windowId, "Be a screensaver in the X window ID (decimal or 0x...); wins over --root")
                         ->type_name("ID");
    // --root and --window-id go together: a settings dialog's preview adds
    // --window-id to the screensaver's command line, which has --root.
    window->excludes(terminal, headless, root, windowId);
    terminal->excludes(headless, root, windowId);
    headless->excludes(root, windowId);
    cli.add_option("--fps", raw.fps, "Frames per second, 0 = unpaced (default 70.086; headless: unpaced)")->type_name("N");
    cli.add_option("--pretype", raw.pretype, "Comma-separated keys already waiting at the start");
    cli.add_option("--press", raw.presses, "Press KEY (default space) right after frame N; repeatable")->type_name("N[:KEY]");
    cli.add_option("--break", raw.breaks, "A Ctrl-Break right after frame N; repeatable")->type_name("N");
    cli.add_option("--frame-log", raw.frameLog, "Write one line per frame: N FORMATION SHA256 (- = stdout)")->type_name("FILE");
    cli.add_option("--max-frames", raw.maxFrames, "Stop after frame N (exit code 3)")->type_name("N");
    cli.add_flag("--loop", raw.loop, "Play the show again and again, each time on a fresh PC");
    cli.add_option("--flicker", raw.flicker, "Press space once the flicker has run SECONDS (in a loop: default 15)")->type_name("SECONDS");
    cli.add_option("--record", raw.record, "Record every frame: .gif, %d.png, .mp4, .webm, .mkv")->type_name("FILE");
    cli.add_option("--screenshot", raw.screenshots, "Save frame N as a PNG; repeatable")->type_name("N:FILE");
    cli.add_option("--scale-png", raw.scalePng, "Write PNGs K times larger, 4:3 corrected")->check(CLI::Range(1, 16))->type_name("K");
    cli.add_option("--scale", raw.scale, "Window size N x 320 x 240")->check(CLI::Range(1, 16))->type_name("N");
    cli.add_flag("--fullscreen", raw.fullscreen, "Start in fullscreen");
    cli.add_flag("--integer-scale", raw.integerScale, "Scale by whole multiples only");
    cli.add_flag("--no-aspect", raw.noAspect, "Show square pixels instead of 4:3");
    cli.add_flag("--crt", raw.crt, "Show the window as a VGA monitor did: scanlines and a slight glow");
    cli.set_version_flag("--version", std::string("verluhe ") + VERLUHE_VERSION);
}

// A file name given as an option's value must name something.
std::string fileName(const char* option, const std::optional<std::string>& given)
{
    if (given && given->empty()) throw UsageError{std::string(option) + ": an empty file name"};
    return given.value_or("");
}

Options convert(const RawOptions& raw)
{
    Options options;
    if (raw.window) options.frontend = FrontendChoice::Window;
    if (raw.terminal) options.frontend = FrontendChoice::Terminal;
    if (raw.headless) options.frontend = FrontendChoice::Headless;
    if (raw.root || raw.windowId) options.frontend = FrontendChoice::Screensaver;
    // The run's own settings, by the rules the page's address follows too.
    settings::RunSettings run;
    const auto take = [&run](const char* option, settings::RunSetting setting, const std::string& value) {
        if (const auto expected = settings::takeRunSetting(run, setting, value)) {
            throw UsageError{std::string(option) + ": '" + value + "' " + std::string(*expected)};
        }
    };
    if (raw.fps) take("--fps", settings::RunSetting::Fps, *raw.fps);
    if (!raw.pretype.empty()) take("--pretype", settings::RunSetting::Pretype, raw.pretype);
    for (const std::string& text : raw.presses) take("--press", settings::RunSetting::Press, text);
    for (const std::string& text : raw.breaks) take("--break", settings::RunSetting::Break, text);
    if (raw.maxFrames) take("--max-frames", settings::RunSetting::MaxFrames, *raw.maxFrames);
    if (raw.flicker) take("--flicker", settings::RunSetting::Flicker, *raw.flicker);
    options.framesPerSecond = run.framesPerSecond;
    options.keyScript = run.keyScript;
    options.maxFrames = run.maxFrames;
    options.flickerSeconds = run.flickerSeconds;

    options.frameLog = fileName("--frame-log", raw.frameLog);
    if (options.frameLog == "-" && options.frontend == FrontendChoice::Terminal) {
        throw UsageError{"--frame-log -: standard output shows the picture in the terminal; give the frame log a file"};
    }
    // A screensaver plays on until the daemon ends it.
    options.loop = raw.loop || options.frontend == FrontendChoice::Screensaver;

    front::FrontendSettings& settings = options.frontendSettings;
    settings.scale = raw.scale;
    settings.fullscreen = raw.fullscreen;
    settings.integerScale = raw.integerScale;
    settings.noAspect = raw.noAspect;
    const std::string idRule = " is not an X window id: give a number from 1 to 0x1fffffff, in decimal or as 0x and hex";
    if (raw.windowId) {
        const auto id = parseWindowId(*raw.windowId);
        if (!id) throw UsageError{"--window-id: " + quotedWindowId(*raw.windowId) + idRule};
        settings.targetWindow = *id;
    }
    // The screensaver daemon names the window it made for us in the
    // environment; a window given on the command line wins over it.
    const char* given = std::getenv("XSCREENSAVER_WINDOW");
    if (raw.root && !raw.windowId && given && *given) {
        const auto id = parseWindowId(given);
        if (!id) throw UsageError{"--root: XSCREENSAVER_WINDOW " + quotedWindowId(given) + idRule};
        settings.targetWindow = *id;
    }
    settings.crt = raw.crt;
    settings.keptWindowFile = front::window::keptWindowFile(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")).string();

    record::RecordSettings& record = options.recordSettings;
    record.recordFile = fileName("--record", raw.record);
    if (!record.recordFile.empty()) {
        try {
            const record::RecordTarget target = record::recordTarget(record.recordFile);
            const double pace = host::recordingPace(host::runPace(options.framesPerSecond, false));
            if (target.kind == record::RecordKind::Video && pace > record::FASTEST_VIDEO_PACE) {
                throw UsageError{"--fps: a video takes at most 1000000 frames a second, not " + *raw.fps};
            }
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
    // How long a hung ffmpeg is waited for: ten seconds, or shorter for a test.
    if (const char* stall = std::getenv("VERLUHE_FFMPEG_STALL_SECONDS"); stall && *stall) {
        const auto seconds = settings::parseSeconds(stall);
        if (!seconds)
            throw UsageError{std::string("VERLUHE_FFMPEG_STALL_SECONDS: '") + stall + "' is not a time: give a number of seconds above 0"};
        record.stallSeconds = *seconds;
    }
    if (const auto shared = sharedOutput(options)) throw UsageError{*shared};
    settings.standardOutputTaken = standardOutputTaken(options);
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
