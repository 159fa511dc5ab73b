// The settings file's text: one setting a line, NAME VALUE, or NAME alone
// for a switch, NAME an option's long name without its dashes:
//
//   # my show
//   crt
//   fps 35
//   scale 4
//
// Blank lines and lines starting with # are left alone, and a line may end
// in CR LF. Each value is read by its option's own parser, with its limits;
// only the options whose row says so may be given (not --help, --record, the
// window id...), and one that takes one value only once. Where the file is
// and how it is read is the program's (app/settings_file.h).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "options/command_line.h"
#include "options/option_table.h"

namespace options {

struct SettingsText {
    std::vector<Given> given;  // one per option of the table, in the table's order
    // The first line that is no setting, in one line naming the file and the
    // line ("FILE:3: fps: '0x46' is not a pace: ..."); nothing is given then.
    std::optional<std::string> fault;
};

SettingsText readSettingsText(std::string_view text, std::string_view fileName);

// The command line's options on top of the file's: an option the command
// line gives wins over the file's, and so does a front-end it chooses.
std::vector<Given> withCommandLine(std::vector<Given> file, const std::vector<Given>& commandLine);

// A setting to write into the file: its value (empty for a switch that is
// on), or none to leave it out.
struct SettingChange {
    OptionId id;
    std::optional<std::string> value;
};

// The text with `changes` made: each changed setting's lines taken out and,
// where it has a value, one line for it written at the end; every other line
// kept as it is.
std::string changedSettingsText(std::string_view text, std::span<const SettingChange> changes);

}  // namespace options
