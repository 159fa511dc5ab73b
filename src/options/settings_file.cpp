/*
 * Reads the settings file's text into one Given per option, lays the command line over that, and
 * writes changed settings back into the text. Reading and rewriting both split lines with
 * settingOf(), so they agree on what is a setting and what is a comment. When reading, faultOf()
 * judges a line before anything of it is stored, and the first fault discards what earlier lines
 * gave. The lists of Given are indexed by option id, which is also the position in the table.
 */
#include "options/settings_file.h"

#include <algorithm>

#include "host/shown_text.h"
#include "os/translation.h"

namespace options {

namespace {

// The most of a name or a value a message shows.
constexpr std::size_t SHOWN_LENGTH = 60;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Text from the file as a one-line message shows it (host/shown_text),
// cut short when longer than any setting.
std::string shown(std::string_view text)
{
    // The cut is made before host::shownText() runs, so the limit of 60 counts the file's own
    // bytes, not those of the text shown.
    if (text.size() <= SHOWN_LENGTH) return host::shownText(text);
    return host::shownText(text.substr(0, SHOWN_LENGTH)) + "...";
}

struct Line {
    std::string_view name;
    std::string_view value;  // empty for a switch
};

// The line's name and value, or none for a blank line or a comment.
std::optional<Line> settingOf(std::string_view line)
{
    // The CR goes before the trimming because isBlank() does not count it: left in place, "crt\r"
    // would be looked up as a name of four characters.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = trimmed(line);
    // A # counts only as the first character after any blanks. In "fps 35 # slow" the value is "35
    // # slow", which goes to the parser whole.
    if (line.empty() || line.front() == '#') return std::nullopt;
    std::size_t end = 0;
    while (end < line.size() && !isBlank(line[end])) ++end;
    // The name ends at the first blank and all the rest is the value, inner blanks included. With
    // a name alone, `end` equals the line's length and the value comes out empty.
    return Line{line.substr(0, end), trimmed(line.substr(end))};
}

// Why the line's setting cannot be taken; empty when it can.
std::string faultOf(const Line& line, const Option* option, std::size_t firstLine)
{
    const std::string name = shown(line.name);
    // This comes first because the checks below follow the pointer.
    if (!option) {
        if (line.name.starts_with("-"))
            return os::translated("'%s' is no setting: write an option's long name without its dashes (fps 35)", {name});
        return os::translated("'%s' is no setting of verluhe: write an option's long name without its dashes (verluhe --help lists them)",
                              {name});
    }
    if (!option->inSettingsFile)
        return os::translated("%s is not for the settings file: give %s on the command line", {name, option->name});
    // Lines are counted from 1, so 0 stands for "not given yet".
    if (firstLine != 0 && !option->repeatable)
        return os::translated("%s is given again (first on line %s): give it once", {name, std::to_string(firstLine)});
    // Caught before the parser so that the message can show the form wanted: "fps" alone gives
    // "fps takes a value: fps N".
    if (line.value.empty() && option->value != ValueKind::None)
        return os::translated("%1$s takes a value: %1$s %2$s", {name, option->valueName});
    // Switches pass through here too, with an empty value when the name stands alone.
    const settings::Parsed parsed = parseValue(*option, line.value);
    // The parser's refusal is one of the catalog's messages the option table gives.
    if (!parsed.taken()) return os::translated("%s: '%s' %s", {name, shown(line.value), os::translated(parsed.refusal())});
    return {};
}

}  // namespace

SettingsText readSettingsText(std::string_view text, std::string_view fileName)
{
    SettingsText read;
    read.given.resize(OPTION_COUNT);
    std::vector<std::size_t> firstLine(OPTION_COUNT, 0);  // where each setting was first given
    for (std::size_t number = 1; !text.empty(); ++number) {
        // Without a final newline find() gives npos, and the smaller number makes the line end
        // with the text. In "crt\nfps 35" the first line ends at 3 and 4 characters are removed;
        // the second ends at 6 and just those 6 are removed.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::optional<Line> line = settingOf(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line) continue;
        const Option* option = findSettingsFileName(line->name);
        const std::string at = std::string(fileName) + ":" + std::to_string(number) + ": ";
        // The 0 for an unknown name is never used as an index: faultOf() finds fault with a null
        // option, and the function returns first.
        const std::size_t index = option ? static_cast<std::size_t>(option->id) : 0;
        if (const std::string fault = faultOf(*line, option, option ? firstLine[index] : 0); !fault.empty()) {
            // Empties the list but keeps its full length, so callers can still index it by option.
            read.given.assign(OPTION_COUNT, Given{});
            read.fault = at + fault;
            return read;
        }
        if (firstLine[index] == 0) firstLine[index] = number;
        Given& given = read.given[index];
        given.origin = at + std::string(line->name);
        // A switch is counted, while values are collected in the order of the file, so a
        // repeatable option such as press keeps each of its lines.
        if (option->value == ValueKind::None)
            ++given.count;
        else
            given.values.emplace_back(line->value);
    }
    return read;
}

std::vector<Given> withCommandLine(std::vector<Given> file, const std::vector<Given>& commandLine)
{
    const auto table = optionTable();
    bool frontendChosen = false;
    // Needs a pass of its own, before anything is replaced. With "window" in the file and
    // --headless on the command line, the loop below meets --window first and must already know
    // that a front-end was chosen.
    for (std::size_t i = 0; i < table.size(); ++i) frontendChosen |= table[i].frontendChoice != 0 && commandLine[i].given();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Copying an entry the command line did not give clears the file's one, which is how the
        // file's front-end is dropped. Entries are replaced, not joined: one --press on the
        // command line puts aside all the press lines of the file.
        if (commandLine[i].given() || (frontendChosen && table[i].frontendChoice != 0)) file[i] = commandLine[i];
    }
    return file;
}

std::string changedSettingsText(std::string_view text, std::span<const SettingChange> changes)
{
    const auto changed = [&](std::string_view name) {
        for (const SettingChange& change : changes) {
            if (settingsFileName(option(change.id)) == name) return true;
        }
        return false;
    };
    std::string kept;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        // The line keeps its newline, and a CR before it, so that a line left alone is copied byte
        // for byte.
        const std::string_view line = text.substr(0, end + (end < text.size() ? 1 : 0));
        text.remove_prefix(line.size());
        const std::optional<Line> setting = settingOf(line.substr(0, end));
        // Drops every line of a changed setting, however often it is repeated. A commented-out "#
        // fps 35" is no setting and stays.
        if (setting && changed(setting->name)) continue;
        kept += line;
        // A last line without a newline gets one, or the first setting added below would run on
        // from it.
        if (!line.ends_with('\n')) kept += '\n';
    }
    // Each change that has a value writes a line, in the order given, so an option that is not
    // repeatable may appear in `changes` only once: readSettingsText() refuses a second line for
    // it.
    for (const SettingChange& change : changes) {
        if (!change.value) continue;
        kept += std::string(settingsFileName(option(change.id)));
        if (!change.value->empty()) kept += " " + *change.value;
        kept += '\n';
    }
    return kept;
}

}  // namespace options
