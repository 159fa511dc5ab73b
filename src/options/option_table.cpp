/*
 * Answers questions about options from the constant rows in option_rows.h, which are the only data
 * here; nothing is built or changed at run time. Lookup by id is a plain index, while lookup by a
 * written name walks the rows and returns a pointer into them, or nullptr. Those pointers and
 * references stay valid for the whole run. Values and defaults alike go through the option's own
 * parser with its own limits, so both obey the same rules.
 */
#include "options/option_table.h"

#include "options/option_rows.h"

namespace options {

namespace {

using enum OptionGroup;

constexpr std::span<const Option> table = rows::OPTION_ROWS;

constexpr std::string_view endings[] = {"gif", "png", "mp4", "webm", "mkv"};

}  // namespace

std::span<const Option> optionTable() { return table; }

const Option& option(OptionId id) { return table[static_cast<std::size_t>(id)]; }

settings::Parsed parseValue(const Option& option, std::string_view text) { return option.parse(text, option.limits); }

// The default is kept as text and parsed on each call, "70.086" for --fps for example. An option
// without a default must not be passed in.
settings::Value defaultValue(const Option& option) { return parseValue(option, option.defaultValue).value(); }

std::string_view optionHelp(const Option& option, HelpSystem system)
{
    if (system == HelpSystem::Windows) {
        for (const WindowsHelp& line : rows::WINDOWS_HELP) {
            if (line.id == option.id) return line.help;
        }
    }
    return option.help;
}

// Relies on each long name starting with its two dashes: "--fps" gives "fps".
std::string_view settingsFileName(const Option& option) { return option.name.substr(2); }

const Option* findSettingsFileName(std::string_view name)
{
    for (const Option& option : table) {
        if (settingsFileName(option) == name) return &option;
    }
    return nullptr;
}

const Option* findOption(std::string_view name)
{
    for (const Option& option : table) {
        // The test for an empty short name keeps an empty `name` from matching the first row that
        // has none, which is --window.
        if (option.name == name || (!option.shortName.empty() && option.shortName == name)) return &option;
    }
    return nullptr;
}

const Option* findPageSetting(std::string_view name)
{
    for (const Option& option : table) {
        // The use has to be tested as well as the name, since pageSettingName() makes a name for
        // any row, "window" for --window included.
        if (option.page.use != PageUse::None && pageSettingName(option) == name) return &option;
    }
    return nullptr;
}

std::string_view groupTitle(OptionGroup group)
{
    switch (group) {
    case Frontends: return "Front-ends";
    case PaceAndKeys: return "Pace and keys";
    case Recording: return "Recording";
    case WindowAndScreensaver: return "Window and screensaver";
    case HelpAndVersion: return "Help and version";
    }
    return "";
}

std::span<const std::string_view> recordingEndings() { return endings; }

}  // namespace options
