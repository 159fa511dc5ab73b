/*
 * Moves the dialog's five settings between the settings file's parsed form, the dialog's fields
 * and the file's text, and carries an older file over. saverSettings fills the fields, saverFault
 * checks the two numbers, and withSaverSettings writes the fields back as changes to the text.
 * Both that and carryOldSaverSettings describe their edits as SettingChange entries for
 * options::changedSettingsText, which makes the new text. The numbers stay text throughout, so
 * that they are kept as typed.
 */
#include "app/saver_settings.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "app/settings_file.h"
#include "os/path_text.h"

namespace app {

namespace {

using options::OptionId;

// The option's value as the settings file gives it, else its default.
std::string valueText(const options::SettingsText& file, OptionId id)
{
    const options::Given& given = file.given[static_cast<std::size_t>(id)];
    // An option given more than once counts with its last value.
    return given.values.empty() ? std::string(options::option(id).defaultValue) : given.values.back();
}

// Compares parsed values, not spellings, so that two ways of writing the default number are both
// the default. Text the parser refuses is not the default, so numberChange would pass it on:
// saverFault has to come first.
bool isDefault(OptionId id, const std::string& text)
{
    const options::Option& option = options::option(id);
    const settings::Parsed value = options::parseValue(option, text);
    return value.taken() && value.value() == options::defaultValue(option);
}

// A number kept as it was given, unless it is the default.
std::optional<std::string> numberChange(OptionId id, const std::string& text)
{
    if (isDefault(id, text)) return std::nullopt;
    return text;
}

// An empty string turns the switch on, as its line has a name and no value; nullopt stands for a
// setting left out.
std::optional<std::string> switchChange(bool on) { return on ? std::optional<std::string>("") : std::nullopt; }

// The old file's line "NAME VALUE" as the settings file's change, when it is one.
std::optional<options::SettingChange> oldSetting(std::string_view line)
{
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Split at the first blank: "fps 60" gives "fps" and "60". A line without a blank gives no
    // change.
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const std::string_view name = line.substr(0, blank);
    const std::string value(line.substr(blank + 1));
    const struct {
        std::string_view name;
        OptionId id;
    } oldNames[] = {{"fps", OptionId::Fps},
                    {"flicker", OptionId::Flicker},
                    {"whole-multiples", OptionId::IntegerScale},
                    {"square-pixels", OptionId::NoAspect},
                    {"crt", OptionId::Crt}};
    for (const auto& old : oldNames) {
        if (old.name != name) continue;
        const options::Option& option = options::option(old.id);
        // A switch is off by default, so "yes" alone is worth carrying; "no" or anything else
        // gives no change.
        if (option.value == options::ValueKind::None) {
            if (value == "yes") return options::SettingChange{old.id, ""};
            return std::nullopt;
        }
        if (!options::parseValue(option, value).taken() || isDefault(old.id, value)) return std::nullopt;
        return options::SettingChange{old.id, value};
    }
    return std::nullopt;
}

}  // namespace

SaverSettings saverSettings(const options::SettingsText& file)
{
    const auto on = [&](OptionId id) { return file.given[static_cast<std::size_t>(id)].count > 0; };
    return {valueText(file, OptionId::Fps), valueText(file, OptionId::Flicker), on(OptionId::IntegerScale), on(OptionId::NoAspect),
            on(OptionId::Crt)};
}

std::optional<SaverFault> saverFault(const SaverSettings& settings)
{
    // The pace is checked before the flicker, and the first fault ends the check, so one field is
    // named at a time. The switches cannot be wrong.
    for (const auto& [id, text] :
         {std::pair{OptionId::Fps, &settings.framesPerSecond}, std::pair{OptionId::Flicker, &settings.flickerSeconds}}) {
        const settings::Parsed parsed = options::parseValue(options::option(id), *text);
        if (!parsed.taken()) return SaverFault{id, "'" + *text + "' " + parsed.refusal() + "."};
    }
    return std::nullopt;
}

std::string withSaverSettings(std::string_view text, const SaverSettings& settings)
{
    // All five options are listed even when unchanged from the default: the nullopt is what takes
    // out a line that an earlier save put there.
    const options::SettingChange changes[] = {
        {OptionId::Fps, numberChange(OptionId::Fps, settings.framesPerSecond)},
        {OptionId::Flicker, numberChange(OptionId::Flicker, settings.flickerSeconds)},
        {OptionId::IntegerScale, switchChange(settings.integerScale)},
        {OptionId::NoAspect, switchChange(settings.noAspect)},
        {OptionId::Crt, switchChange(settings.crt)},
    };
    return options::changedSettingsText(text, changes);
}

std::filesystem::path oldSaverSettingsFile(const os::UserFolders& folders)
{
    if (const std::string portable = os::portableFolder(); !portable.empty()) return os::pathOf(portable) / "screensaver";
    // Unlike settingsFile, there is no falling back to the home folder; the empty path makes
    // carryOldSaverSettings do nothing.
    if (folders.settings.empty()) return {};
    return os::pathOf(folders.settings) / "verluhe" / "screensaver";
}

std::string carryOldSaverSettings(const std::filesystem::path& oldFile, const std::filesystem::path& settingsFile)
{
    std::error_code error;
    if (oldFile.empty() || settingsFile.empty() || !std::filesystem::exists(std::filesystem::symlink_status(oldFile, error))) return {};
    // Both files are read and checked before anything is written, so a fault in either returns
    // with both as they were.
    const SettingsFileText old = settingsFileText(oldFile);
    if (!old.fault.empty()) return old.fault;
    const SettingsFileText current = settingsFileText(settingsFile);
    if (!current.fault.empty()) return current.fault;
    const options::SettingsText given = options::readSettingsText(current.text, os::textOf(settingsFile));
    if (given.fault) return *given.fault;

    std::vector<options::SettingChange> changes;
    std::string_view lines = old.text;
    while (!lines.empty()) {
        // The two std::min calls let the last line go without a newline. In "fps 60\ncrt yes" the
        // first end is 6 and 7 characters go; then find gives npos, end becomes 7, and the
        // remaining 7 go.
        const std::size_t end = std::min(lines.find('\n'), lines.size());
        const auto change = oldSetting(lines.substr(0, end));
        lines.remove_prefix(std::min(end + 1, lines.size()));
        // What the settings file gives already wins, as it is newer; a later line of the old file won over an earlier one.
        if (!change || given.given[static_cast<std::size_t>(change->id)].given()) continue;
        std::erase_if(changes, [&](const options::SettingChange& before) { return before.id == change->id; });
        changes.push_back(*change);
    }
    // With nothing to carry the settings file is not touched, yet the old file is still removed
    // below.
    if (!changes.empty()) {
        if (std::string problem = writeSettingsFile(settingsFile, options::changedSettingsText(current.text, changes)); !problem.empty())
            return problem;
    }
    // Removed after the write has succeeded, so a failed write keeps the old settings for another
    // try. If the removal itself fails, a repeat does no harm: the settings file then gives the
    // carried values already, and they are skipped.
    std::filesystem::remove(oldFile, error);
    return error ? "cannot remove " + os::textOf(oldFile) + ", whose settings are carried into " + os::textOf(settingsFile) + ": " +
                       error.message()
                 : std::string();
}

}  // namespace app
