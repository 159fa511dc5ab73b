#include "app/options.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "app/output_names.h"
#include "app/window_id.h"
#include "front/window/kept_window.h"
#include "host/shown_text.h"
#include "options/command_line.h"
#include "options/option_help.h"
#include "options/option_table.h"
#include "os/device_names.h"
#include "os/path_text.h"
#include "os/program_text.h"
#include "os/special_folders.h"
#include "record/record_target.h"
#include "record/video_recorder.h"
#include "settings/run_settings.h"

namespace app {

namespace {

using options::Given;

struct RawOptions {
    std::vector<Given> given;

    const Given& operator[](std::string_view name) const
    {
        const auto table = options::optionTable();
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (table[i].name == name) return given[i];
        }
        throw std::logic_error(std::string(name) + " is not in the option table");
    }
    bool flag(std::string_view name) const { return (*this)[name].count > 0; }
    // The value of an option given at most once.
    std::optional<std::string> value(std::string_view name) const
    {
        const Given& given = (*this)[name];
        if (given.values.empty()) return std::nullopt;
        return given.values.back();
    }
};

struct UsageError {
    std::string message;
};

// What the table says of each option before its value is read: given at
// most once unless repeatable, and one front-end at a time.
void checkCounts(const RawOptions& raw)
{
    const auto table = options::optionTable();
    const options::Option* frontend = nullptr;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const options::Option& option = table[i];
        const Given& given = raw.given[i];
        const std::size_t times = std::max<std::size_t>(given.values.size(), static_cast<std::size_t>(given.count));
        if (times == 0) continue;
        if (times > 1 && !option.repeatable && option.value != options::ValueKind::None) {
            throw UsageError{std::string(option.name) + ": given " + std::to_string(times) + " times; it takes one value"};
        }
        if (option.frontendChoice == 0) continue;
        if (frontend && frontend->frontendChoice != option.frontendChoice) {
            throw UsageError{std::string(frontend->name) + " and " + std::string(option.name) + ": choose one front-end"};
        }
        if (!frontend) frontend = &option;
    }
}

// A whole number in the option's range, said in words when it is not one.
int rangeValue(const options::Option& option, const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || last != end || value < option.least || value > option.most) {
        throw UsageError{std::string(option.name) + ": '" + text + "' is not a whole number from " + std::to_string(option.least) + " to " +
                         std::to_string(option.most)};
    }
    return value;
}

int rangeValue(const RawOptions& raw, std::string_view name, int unset)
{
    const auto text = raw.value(name);
    return text ? rangeValue(*options::findOption(name), *text) : unset;
}

// An output named as a device of the system (aux.gif on Windows) would be
// swallowed by the device, the run saying it succeeded.
void checkNotDevice(const char* option, const std::string& name)
{
    const std::string device = os::deviceInPlaceOfFile(name);
    if (!device.empty())
        throw UsageError{std::string(option) + ": '" + name + "' is the device " + device + " on Windows, not a file: choose another name"};
}

// A file name given as an option's value must name something, and a file.
std::string fileName(const char* option, const std::optional<std::string>& given)
{
    if (given && given->empty()) throw UsageError{std::string(option) + ": an empty file name"};
    if (given && *given != "-") checkNotDevice(option, *given);
    return given.value_or("");
}

Options convert(const RawOptions& raw)
{
    checkCounts(raw);
    Options options;
    if (raw.flag("--window")) options.frontend = FrontendChoice::Window;
    if (raw.flag("--terminal")) options.frontend = FrontendChoice::Terminal;
    if (raw.flag("--headless")) options.frontend = FrontendChoice::Headless;
    const std::optional<std::string> windowId = raw.value("--window-id");
    const bool root = raw.flag("--root");
    if (root || windowId) options.frontend = FrontendChoice::Screensaver;
    // The run's own settings, by the rules the page's address follows too:
    // every option of the table that names a run setting.
    settings::RunSettings run;
    const auto table = options::optionTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto setting = settings::runSettingNamed(table[i].name.substr(2));
        if (!setting) continue;
        for (const std::string& value : raw.given[i].values) {
            if (const auto expected = settings::takeRunSetting(run, *setting, value)) {
                throw UsageError{std::string(table[i].name) + ": '" + value + "' " + std::string(*expected)};
            }
        }
    }
    options.pace = host::runPace(run.framesPerSecond, options.frontend == FrontendChoice::Headless);
    options.keyScript = run.keyScript;
    options.maxFrames = run.maxFrames;
    options.flickerSeconds = run.flickerSeconds;

    options.frameLog = fileName("--frame-log", raw.value("--frame-log"));
    if (options.frameLog == "-" && options.frontend == FrontendChoice::Terminal) {
        throw UsageError{"--frame-log -: standard output shows the picture in the terminal; give the frame log a file"};
    }
    // A screensaver plays on until the daemon ends it.
    options.loop = raw.flag("--loop") || options.frontend == FrontendChoice::Screensaver;

    front::FrontendSettings& settings = options.frontendSettings;
    settings.scale = rangeValue(raw, "--scale", 0);
    settings.fullscreen = raw.flag("--fullscreen");
    settings.integerScale = raw.flag("--integer-scale");
    settings.noAspect = raw.flag("--no-aspect");
    const std::string idRule = " is not an X window id: give a number from 1 to 0x1fffffff, in decimal or as 0x and hex";
    if (windowId) {
        const auto id = parseWindowId(*windowId);
        if (!id) throw UsageError{"--window-id: " + quotedWindowId(*windowId) + idRule};
        settings.targetWindow = *id;
    }
    // The screensaver daemon names the window it made for us in the
    // environment; a window given on the command line wins over it.
    const std::optional<std::string> given = os::environment("XSCREENSAVER_WINDOW");
    if (root && !windowId && given && !given->empty()) {
        const auto id = parseWindowId(*given);
        if (!id) throw UsageError{"--root: XSCREENSAVER_WINDOW " + quotedWindowId(*given) + idRule};
        settings.targetWindow = *id;
    }
    settings.crt = raw.flag("--crt");
    const os::UserFolders folders = os::userFolders();
    const std::string portable = os::portableFolder();
    settings.keptWindowFile = portable.empty() ? os::textOf(front::window::keptWindowFile(folders.settings.c_str(), folders.home.c_str()))
                                               : os::textOf(os::pathOf(portable) / "window");

    record::RecordSettings& record = options.recordSettings;
    record.recordFile = fileName("--record", raw.value("--record"));
    if (record::namesStandardOutput(record.recordFile) && options.frontend == FrontendChoice::Terminal) {
        throw UsageError{"--record " + record.recordFile +
                         ": standard output shows the picture in the terminal; give the recording a file"};
    }
    // A GIF's bytes on a terminal would be read as its control sequences.
    if (record::namesStandardOutput(record.recordFile) && isatty(STDOUT_FILENO)) {
        throw UsageError{"--record " + record.recordFile + ": standard output is a terminal; send the GIF into a file or a pipe"};
    }
    if (!record.recordFile.empty()) {
        try {
            const record::RecordTarget target = record::recordTarget(record.recordFile);
            // Numbered names: the frames whose one digit could make COM1 to LPT9.
            for (long frame = 1; target.kind == record::RecordKind::PngSequence && frame <= 9; ++frame) {
                checkNotDevice("--record", record::sequenceFileName(target.pattern, frame));
            }
            if (target.kind == record::RecordKind::Video && options.pace.recordingFramesPerSecond > record::FASTEST_VIDEO_PACE) {
                throw UsageError{"--fps: a video takes at most 1000000 frames a second, not " + raw.value("--fps").value_or("")};
            }
        } catch (const std::invalid_argument& error) {
            throw UsageError{std::string("--record: ") + error.what()};
        }
    }
    record.pngScale = rangeValue(raw, "--scale-png", 1);
    // The screenshot key keeps the 4:3 picture on screen: at least twice the PC's size.
    settings.screenshotScale = std::max(2, record.pngScale);
    for (const std::string& text : raw["--screenshot"].values) {
        const std::size_t colon = text.find(':');
        const auto frame = pc::parseFrameNumber(text.substr(0, colon == std::string::npos ? 0 : colon));
        if (!frame || colon + 1 >= text.size() || !record::hasPngEnding(text.substr(colon + 1))) {
            throw UsageError{"--screenshot: '" + text + "' is not N:FILE.png"};
        }
        checkNotDevice("--screenshot", text.substr(colon + 1));
        record.screenshots.emplace_back(*frame, text.substr(colon + 1));
    }
    // How long a hung ffmpeg is waited for: ten seconds, or shorter for a test.
    if (const auto stall = os::environment("VERLUHE_FFMPEG_STALL_SECONDS"); stall && !stall->empty()) {
        const auto seconds = settings::parseSeconds(*stall);
        if (!seconds) throw UsageError{"VERLUHE_FFMPEG_STALL_SECONDS: '" + *stall + "' is not a time: give a number of seconds above 0"};
        record.stallSeconds = *seconds;
    }
    if (const auto shared = sharedOutput(options)) throw UsageError{*shared};
    settings.standardOutputTaken = standardOutputTaken(options);
    return options;
}

}  // namespace

std::variant<Options, EarlyExit> parseOptions(const std::vector<std::string>& arguments)
{
    std::vector<const char*> words;
    for (std::size_t i = 1; i < arguments.size(); ++i) words.push_back(arguments[i].c_str());
    options::CommandLine line = options::readCommandLine(words);
    try {
        if (line.fault) throw UsageError{*line.fault};
        const RawOptions raw{std::move(line.given)};
        if (raw.flag("--help")) {
            std::fputs(options::helpText().c_str(), stdout);
            return EarlyExit{0};
        }
        if (raw.flag("--version")) {
            std::fputs(options::versionText(VERLUHE_VERSION).c_str(), stdout);
            return EarlyExit{0};
        }
        return convert(raw);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "verluhe: %s\n", host::shownText(error.message).c_str());
        return EarlyExit{2};
    }
}

}  // namespace app
