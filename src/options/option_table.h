// The registry of settings: every option kept once, with its name, its
// value's parser, limits and default, its group, its line in --help, its
// text in the manual, and where else it may be given (the settings file, the
// page's address). The command line, the settings file, the Windows
// screensaver's dialog and the page all read values through it; --help, the
// manual's OPTIONS, the shell completions and the page's settings are made
// from it.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "settings/run_settings.h"
#include "settings/setting_value.h"

namespace options {

// The groups of --help and of the manual, in the order they are shown.
enum class OptionGroup { Frontends, PaceAndKeys, Recording, WindowAndScreensaver, HelpAndVersion };

// What an option's value is, as far as a shell completes it.
enum class ValueKind {
    None,           // a flag
    Number,         // a number the user picks: nothing to offer
    Range,          // a whole number within the option's limits
    KeyList,        // KEY,KEY,...
    Press,          // N[:KEY]
    File,           // any file name
    RecordingFile,  // a file name whose ending says what is recorded
    Screenshot,     // N:FILE.png
};

// What the page's address (?NAME=VALUE) makes of an option.
enum class PageUse {
    None,    // not a setting of the page
    Run,     // a setting of the run, read by the command line's rules; a replay link carries it
    Switch,  // 0 or 1, off or on; it changes no frame, so a replay link leaves it out
};

// The systems whose words differ in --help and the Windows README: what a
// screensaver is there, what names the window it draws into, where the
// manual is.
enum class HelpSystem { Posix, Windows };

struct PageSetting {
    PageUse use = PageUse::None;
    std::string_view name{};  // the page's name for it, when not the option's without "--"
};

// Every option, named by the compiler; the table holds them in this order.
enum class OptionId {
    Window,
    Terminal,
    Headless,
    Root,
    WindowId,
    Fps,
    Pretype,
    Press,
    Break,
    MaxFrames,
    Loop,
    Flicker,
    FrameLog,
    Record,
    Screenshot,
    ScalePng,
    Scale,
    Fullscreen,
    IntegerScale,
    NoAspect,
    Crt,
    Help,
    Version,
};
constexpr std::size_t OPTION_COUNT = static_cast<std::size_t>(OptionId::Version) + 1;

struct Option {
    OptionId id{};
    std::string_view name{};       // "--fps"
    std::string_view shortName{};  // "-h", or empty
    ValueKind value = ValueKind::None;
    std::string_view valueName{};                    // "N", "N[:KEY]"; empty for a flag
    settings::Parser parse = settings::switchValue;  // reads its value
    settings::Limits limits{};                       // the bounds its parser heeds
    std::string_view defaultValue{};                 // what it is when not given, as its parser reads it; empty: none
    OptionGroup group = OptionGroup::Frontends;
    // Options that choose a front-end: two with different numbers cannot be
    // given together (0: not a front-end choice).
    int frontendChoice = 0;
    bool repeatable = false;
    bool inSettingsFile = false;                            // whether the settings file may give it
    settings::RunSetting run = settings::RunSetting::None;  // the run setting it gives, if any
    std::string_view help{};                                // one line of --help
    std::string_view manual{};                              // the manual's text, in scdoc's markup (*bold*, _value_)
    PageSetting page{};
};

std::span<const Option> optionTable();

// The option `id`.
const Option& option(OptionId id);

// Its value read from text by its own parser, with its limits.
settings::Parsed parseValue(const Option& option, std::string_view text);

// Its default as its parser reads it (an option with a default only).
settings::Value defaultValue(const Option& option);

// An option's line of --help on Windows, where it says otherwise than its row's.
struct WindowsHelp {
    OptionId id{};
    std::string_view help{};
};

// Its line of --help on `system`.
std::string_view optionHelp(const Option& option, HelpSystem system);

// Its name in the settings file: the long name without its dashes ("fps").
std::string_view settingsFileName(const Option& option);

// The option the settings file's `name` stands for, or nullptr (whether the
// file may give it is the option's inSettingsFile).
const Option* findSettingsFileName(std::string_view name);

// The option called `name` ("--fps" or "-h"), or nullptr.
const Option* findOption(std::string_view name);

// The name of the page's setting for `option` (?NAME=VALUE).
constexpr std::string_view pageSettingName(const Option& option)
{
    return option.page.name.empty() ? option.name.substr(2) : option.page.name;
}

// The option the page's setting `name` stands for, or nullptr when the page has no such setting.
const Option* findPageSetting(std::string_view name);

// What each group is called in --help and the manual.
std::string_view groupTitle(OptionGroup group);

// The endings a recording's file name may have, without the point.
std::span<const std::string_view> recordingEndings();

}  // namespace options
