// Every option of the command line, kept once: its name, its value, its
// group, its line in --help, its text in the manual and whether the page's
// address takes it. The parser, --help, the manual's OPTIONS, the shell
// completions and the page's settings are all made from it.
#pragma once

#include <span>
#include <string_view>

namespace options {

// The groups of --help and of the manual, in the order they are shown.
enum class OptionGroup { Frontends, PaceAndKeys, Recording, WindowAndScreensaver, HelpAndVersion };

// What an option's value is, as far as a shell completes it.
enum class ValueKind {
    None,           // a flag
    Number,         // a number the user picks: nothing to offer
    Range,          // a whole number from `least` to `most`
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

struct PageSetting {
    PageUse use = PageUse::None;
    std::string_view name;  // the page's name for it, when not the option's without "--"
};

struct Option {
    std::string_view name;       // "--fps"
    std::string_view shortName;  // "-h", or empty
    ValueKind value = ValueKind::None;
    std::string_view valueName;  // "N", "N[:KEY]"; empty for a flag
    OptionGroup group = OptionGroup::Frontends;
    // Options that choose a front-end: two with different numbers cannot be
    // given together (0: not a front-end choice).
    int frontendChoice = 0;
    bool repeatable = false;
    int least = 0, most = 0;  // a Range's bounds
    std::string_view help;    // one line of --help
    std::string_view manual;  // the manual's text, in scdoc's markup (*bold*, _value_)
    PageSetting page;
};

std::span<const Option> optionTable();

// The option called `name` ("--fps" or "-h"), or nullptr.
const Option* findOption(std::string_view name);

// The name of the page's setting for `option` (?NAME=VALUE).
std::string_view pageSettingName(const Option& option);

// The option the page's setting `name` stands for, or nullptr when the page has no such setting.
const Option* findPageSetting(std::string_view name);

// What each group is called in --help and the manual.
std::string_view groupTitle(OptionGroup group);

// The endings a recording's file name may have, without the point.
std::span<const std::string_view> recordingEndings();

}  // namespace options
