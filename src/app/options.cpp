#include "app/options.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "app/output_names.h"
#include "app/settings_file.h"
#include "app/source_commit.h"
#include "app/window_id.h"
#include "front/frontends.h"
#include "front/window/kept_window.h"
#include "host/shown_text.h"
#include "options/command_line.h"
#include "options/option_help.h"
#include "options/option_table.h"
#include "options/settings_file.h"
#include "os/console.h"
#include "os/device_names.h"
#include "os/path_text.h"
#include "os/program_text.h"
#include "os/special_folders.h"
#include "os/translation.h"
#include "record/record_target.h"
#include "record/video_recorder.h"
#include "settings/run_settings.h"

namespace app {

namespace {

using options::Given;
using options::OptionId;

struct UsageError {
    std::string message;
};

// What was given for each option, from the command line and the settings file.
struct GivenOptions {
    std::vector<Given> given;  // one per option of the table

    const Given& operator[](OptionId id) const { return given[static_cast<std::size_t>(id)]; }
    bool flag(OptionId id) const { return (*this)[id].count > 0; }
};

// The option's values, each read by its own parser; one that is no value is
// a usage error naming where it was given.
std::vector<settings::Value> values(const GivenOptions& given, OptionId id)
{
    const Given& option = given[id];
    std::vector<settings::Value> read;
    for (const std::string& text : option.values) {
        settings::Parsed parsed = options::parseValue(options::option(id), text);
        // The parser's refusal is one of the catalog's messages the option table gives.
        if (!parsed.taken()) throw UsageError{os::translated("%s: '%s' %s", {option.origin, text, os::translated(parsed.refusal())})};
        read.push_back(std::move(parsed.value()));
    }
    return read;
}

// An output named as a device of the system (aux.gif on Windows) would be
// swallowed by the device, the run saying it succeeded.
void checkNotDevice(const std::string& origin, const std::string& name)
{
    const std::string device = os::deviceInPlaceOfFile(name);
    if (!device.empty())
        throw UsageError{os::translated("%s: '%s' is the device %s on Windows, not a file: choose another name", {origin, name, device})};
}

// The value of an option given at most once, as its parser reads it.
template <class T>
std::optional<T> value(const GivenOptions& given, OptionId id)
{
    const std::vector<settings::Value> read = values(given, id);
    if (read.empty()) return std::nullopt;
    return std::get<T>(read.back());
}

// What the table says of each option before its value is read: given at
// most once unless repeatable, and one front-end at a time.
void checkCounts(const GivenOptions& given)
{
    const Given* frontend = nullptr;
    int frontendChoice = 0;
    for (const options::Option& option : options::optionTable()) {
        const Given& times = given[option.id];
        if (!times.given()) continue;
        if (times.values.size() > 1 && !option.repeatable) {
            throw UsageError{os::translated("%s: given %s times; it takes one value", {times.origin, std::to_string(times.values.size())})};
        }
        if (times.count > 1)
            throw UsageError{os::translated("%s: given %s times; give it once", {times.origin, std::to_string(times.count)})};
        if (option.frontendChoice == 0) continue;
        if (frontend && frontendChoice != option.frontendChoice) {
            throw UsageError{os::translated("%s and %s: choose one front-end", {frontend->origin, times.origin})};
        }
        if (!frontend) frontend = &times, frontendChoice = option.frontendChoice;
    }
}

FrontendChoice frontendChoice(const GivenOptions& given)
{
    if (given.flag(OptionId::Window)) return FrontendChoice::Window;
    if (given.flag(OptionId::Terminal)) return FrontendChoice::Terminal;
    if (given.flag(OptionId::Headless)) return FrontendChoice::Headless;
    if (given.flag(OptionId::Root) || given[OptionId::WindowId].given()) return FrontendChoice::Screensaver;
    return FrontendChoice::Automatic;
}

// The run's own settings (keys, pace, bound, flicker), as the page's address
// gives them too: every option whose row names a run setting.
settings::RunSettings runSettings(const GivenOptions& given)
{
    settings::RunSettings run;
    for (const options::Option& option : options::optionTable()) {
        if (option.run == settings::RunSetting::None) continue;
        for (const settings::Value& read : values(given, option.id)) settings::takeRunSetting(run, option.run, read);
    }
    return run;
}

// The window a screensaver draws into: the one given, else the one the
// screensaver daemon names in the environment; 0 for the root window.
unsigned long targetWindow(const GivenOptions& given)
{
    if (const auto text = value<std::string>(given, OptionId::WindowId)) {
        const auto id = parseWindowId(*text);
        if (!id) {
            throw UsageError{os::translated("%s: %s is not an X window id: give a number from 1 to 0x1fffffff, in decimal or as 0x and hex",
                                            {given[OptionId::WindowId].origin, quotedWindowId(*text)})};
        }
        return *id;
    }
    const std::optional<std::string> named = os::environment("XSCREENSAVER_WINDOW");
    if (!given.flag(OptionId::Root) || !named || named->empty()) return 0;
    const auto id = parseWindowId(*named);
    if (!id) {
        throw UsageError{os::translated(
            "%s: XSCREENSAVER_WINDOW %s is not an X window id: give a number from 1 to 0x1fffffff, in decimal or as 0x and hex",
            {given[OptionId::Root].origin, quotedWindowId(*named)})};
    }
    return *id;
}

front::FrontendSettings frontendSettings(const GivenOptions& given, const host::RunPace& pace)
{
    front::FrontendSettings settings;
    settings.pace = pace;
    settings.scale = static_cast<int>(value<long>(given, OptionId::Scale).value_or(0));
    settings.fullscreen = given.flag(OptionId::Fullscreen);
    settings.integerScale = given.flag(OptionId::IntegerScale);
    settings.noAspect = given.flag(OptionId::NoAspect);
    settings.crt = given.flag(OptionId::Crt);
    settings.targetWindow = targetWindow(given);
    const os::UserFolders folders = os::userFolders();
    const std::string portable = os::portableFolder();
    settings.keptWindowFile = portable.empty() ? os::textOf(front::window::keptWindowFile(folders.settings.c_str(), folders.home.c_str()))
                                               : os::textOf(os::pathOf(portable) / "window");
    return settings;
}

// How long a hung ffmpeg is waited for: ten seconds, or shorter for a test.
double encoderStallSeconds()
{
    const std::optional<std::string> stall = os::environment("VERLUHE_FFMPEG_STALL_SECONDS");
    if (!stall || stall->empty()) return record::DEFAULT_STALL_SECONDS;
    const auto seconds = settings::parseSeconds(*stall);
    if (!seconds) {
        throw UsageError{os::translated(
            "%s: '%s' %s", {"VERLUHE_FFMPEG_STALL_SECONDS", *stall, os::translated("is not a time: give a number of seconds above 0")})};
    }
    return *seconds;
}

record::RecordSettings recordSettings(const GivenOptions& given, const host::RunPace& pace)
{
    record::RecordSettings record;
    record.pace = pace;
    record.recordFile = value<std::string>(given, OptionId::Record).value_or("");
    if (!record.recordFile.empty()) {
        if (record.recordFile != "-") checkNotDevice(given[OptionId::Record].origin, record.recordFile);
        try {
            record.recordTarget = record::recordTarget(record.recordFile);
            const record::RecordTarget& target = record.recordTarget;
            // Numbered names: the frames whose one digit could make COM1 to LPT9.
            for (long frame = 1; target.kind == record::RecordKind::PngSequence && frame <= 9; ++frame) {
                checkNotDevice(given[OptionId::Record].origin, record::sequenceFileName(target.pattern, frame));
            }
            if (target.kind == record::RecordKind::Video && pace.recordingFramesPerSecond > record::FASTEST_VIDEO_PACE) {
                throw UsageError{os::translated("%s: a video takes at most 1000000 frames a second, not %s",
                                                {given[OptionId::Fps].origin, given[OptionId::Fps].values.back()})};
            }
        } catch (const std::invalid_argument& error) {
            throw UsageError{given[OptionId::Record].origin + ": " + error.what()};
        }
    }
    record.pngScale = static_cast<int>(
        value<long>(given, OptionId::ScalePng).value_or(std::get<long>(options::defaultValue(options::option(OptionId::ScalePng)))));
    for (settings::Value& shot : values(given, OptionId::Screenshot)) {
        auto& [frame, file] = std::get<std::pair<long, std::string>>(shot);
        checkNotDevice(given[OptionId::Screenshot].origin, file);
        record.screenshots.emplace_back(frame, std::move(file));
    }
    record.stallSeconds = encoderStallSeconds();
    return record;
}

Options convert(const GivenOptions& given)
{
    checkCounts(given);
    Options options;
    options.frontend = frontendChoice(given);
    const settings::RunSettings run = runSettings(given);
    // The one pace of the run, which the front-end and the recordings each keep.
    const host::RunPace pace = host::runPace(run.askedPace, options.frontend == FrontendChoice::Headless);
    options.keyScript = run.keyScript;
    options.maxFrames = run.maxFrames;
    options.flickerSeconds = run.flickerSeconds;

    options.frameLog = value<std::string>(given, OptionId::FrameLog).value_or("");
    if (!options.frameLog.empty() && options.frameLog != "-") checkNotDevice(given[OptionId::FrameLog].origin, options.frameLog);
    if (options.frameLog == "-" && options.frontend == FrontendChoice::Terminal) {
        throw UsageError{os::translated("--frame-log -: standard output shows the picture in the terminal; give the frame log a file")};
    }
    // A screensaver plays on until the daemon ends it.
    options.loop = given.flag(OptionId::Loop) || options.frontend == FrontendChoice::Screensaver;
    options.frontendSettings = frontendSettings(given, pace);
    options.recordSettings = recordSettings(given, pace);
    const std::string& recordFile = options.recordSettings.recordFile;
    if (record::namesStandardOutput(recordFile) && options.frontend == FrontendChoice::Terminal) {
        throw UsageError{os::translated("%s %s: standard output shows the picture in the terminal; give the recording a file",
                                        {given[OptionId::Record].origin, recordFile})};
    }
    // A GIF's bytes on a terminal would be read as its control sequences.
    if (record::namesStandardOutput(recordFile) && os::isTerminal(stdout)) {
        throw UsageError{os::translated("%s %s: standard output is a terminal; send the GIF into a file or a pipe",
                                        {given[OptionId::Record].origin, recordFile})};
    }
    // The screenshot key keeps the 4:3 picture on screen: at least twice the PC's size.
    options.frontendSettings.screenshotScale = std::max(2, options.recordSettings.pngScale);
    if (const auto shared = sharedOutput(options)) throw UsageError{*shared};
    options.frontendSettings.standardOutputTaken = standardOutputTaken(options);
    return options;
}

// The settings file's settings, with the command line's on top.
GivenOptions withSettingsFile(std::vector<Given> commandLine)
{
    const std::filesystem::path file = settingsFile(os::userFolders());
    if (file.empty()) return {std::move(commandLine)};
    options::SettingsText read = readSettingsFile(file);
    if (read.fault) throw UsageError{*read.fault};
    return {options::withCommandLine(std::move(read.given), commandLine)};
}

}  // namespace

std::variant<Options, EarlyExit> parseOptions(const std::vector<std::string>& arguments)
{
    std::vector<const char*> words;
    for (std::size_t i = 1; i < arguments.size(); ++i) words.push_back(arguments[i].c_str());
    options::CommandLine line = options::readCommandLine(words);
    try {
        if (line.fault) throw UsageError{*line.fault};
        const GivenOptions commandLine{line.given};
        if (commandLine.flag(OptionId::Help)) {
            std::fputs(options::helpText(options::thisSystem()).c_str(), stdout);
            return EarlyExit{0};
        }
        if (commandLine.flag(OptionId::Version)) {
            std::fputs(options::versionText(VERLUHE_VERSION, VERLUHE_SOURCE_COMMIT, front::windowLibraryVersion()).c_str(), stdout);
            return EarlyExit{0};
        }
        return convert(withSettingsFile(std::move(line.given)));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "verluhe: %s\n", host::shownText(error.message).c_str());
        return EarlyExit{2};
    }
}

}  // namespace app
