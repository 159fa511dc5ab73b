/*
 * Builds the texts of the help and the version as strings, leaving the printing to the caller. The
 * help is put together from the option table, group by group, so an option's line there comes from
 * its table entry. helpText sets the usage before that list and the notes on keys and settings
 * after it; the system asked for chooses the wording of the settings and of each option's help.
 */
#include "options/option_help.h"

#include "options/option_table.h"
#include "os/translation.h"
#include "pc/key_script.h"

#include <vector>

namespace options {

namespace {

// The column the one-line help starts in, after "  --option VALUE".
constexpr std::size_t HELP_COLUMN = 24;

// "a, b, c or d", the last two joined in the user's language.
std::string joined(const std::vector<std::string_view>& words)
{
    if (words.empty()) return {};
    std::string text(words[0]);
    // Stops before the last word, which the translated pattern adds: for three words the text is
    // "a, b" here and "a, b or c" after it. A single word stays as it is.
    for (std::size_t i = 1; i + 1 < words.size(); ++i) text += ", " + std::string(words[i]);
    // TRANSLATORS: the last two of a list of key names: "..., enter or space".
    if (words.size() > 1) text = os::translated("%s or %s", {text, words.back()});
    return text;
}

}  // namespace

// A part that is empty takes its separator with it; the indent is left to optionList.
std::string optionSynopsis(const Option& option)
{
    std::string text;
    if (!option.shortName.empty()) text += std::string(option.shortName) + ", ";
    text += option.name;
    if (!option.valueName.empty()) text += " " + std::string(option.valueName);
    return text;
}

std::string optionList(HelpSystem system, LongSynopsis longSynopsis)
{
    std::string text;
    for (const OptionGroup group : HELP_GROUPS) {
        // TRANSLATORS: a group's title as --help heads it: "Recording:".
        text += "\n" + os::translated("%s:", {os::translated(groupTitle(group))}) + "\n";
        // The whole table is gone through for each group, so the groups come in HELP_GROUPS' order
        // and the options within one in the table's. An option whose group is not in HELP_GROUPS
        // would not be listed.
        for (const Option& option : optionTable()) {
            if (option.group != group) continue;
            std::string line = "  " + optionSynopsis(option);
            // At least two spaces must part the synopsis from its help: 22 characters, indent
            // included, still fit before column 24, while 23 send the help to a line of its own
            // or, in the other style, two spaces further on.
            if (line.size() + 2 <= HELP_COLUMN)
                line += std::string(HELP_COLUMN - line.size(), ' ');
            else
                line += longSynopsis == LongSynopsis::OwnLine ? "\n" + std::string(HELP_COLUMN, ' ') : "  ";
            text += line + os::translated(optionHelp(option, system)) + "\n";
        }
    }
    return text + "\n" +
           os::translated(
               "KEY is a character code 1-255, ext:S for an extended key with scan code S,\n"
               "or %s.\n",
               {joined(pc::keyNames())});
}

std::string helpText(HelpSystem system)
{
    std::string text = os::translated(
        "Usage: verluhe [OPTIONS]\n"
        "Plays a self-running particle show from 1995, made for a VGA PC: in a window\n"
        "when there is a graphical display, else in this terminal.\n");
    text += optionList(system, LongSynopsis::OwnLine);
    text += "\n" + os::translated(
                       "In the window: F11 or Alt+Enter toggles fullscreen; Pause holds the show\n"
                       "until the next key; Ctrl+F5 (PrtSc where the desktop leaves it) keeps a PNG; Ctrl+C,\n"
                       "Ctrl+Break or closing the window breaks off. Any other key reaches the show.\n");
    // Windows speaks English (os/translation.h): its lines are not in the catalog.
    if (system == HelpSystem::Windows) {
        // Added as it stands, so the percent signs are single; the other branch's text goes
        // through os::translated with an argument list, as a format, and doubles them.
        text +=
            "\n"
            "Settings kept for every run: one option a line, its long name without the\n"
            "dashes and its value (fps 35, scale 4, crt), in %APPDATA%\\verluhe\\settings\n"
            "(with a file named portable beside the programs, in their folder).\n"
            "The command line wins over the file.\n"
            "\n"
            "See README.txt beside the programs for the whole manual.\n";
    } else {
        text += "\n" +
                os::translated(
                    "Settings kept for every run: one option a line, its long name without the\n"
                    "dashes and its value (fps 35, scale 4, crt), in $XDG_CONFIG_HOME/verluhe/settings\n"
                    "(else ~/.config/verluhe/settings; on Windows %%APPDATA%%\\verluhe\\settings).\n"
                    "The command line wins over the file.\n",
                    {}) +
                "\n" + os::translated("See verluhe(6) for the whole manual.\n");
    }
    return text;
}

std::string versionText(std::string_view version, std::string_view commit, std::string_view windowLibrary)
{
    std::string text = "verluhe " + std::string(version) + "\n";
    // An empty commit or window library leaves out its whole line.
    if (!commit.empty()) text += "Built from commit " + std::string(commit) + ".\n";
    if (!windowLibrary.empty()) text += "The window runs with " + std::string(windowLibrary) + ".\n";
    return text + "Licence: MIT. This is free software: you may use, copy, change and pass it on.\n";
}

}  // namespace options
