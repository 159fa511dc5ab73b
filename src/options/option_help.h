// What `verluhe --help` and `verluhe --version` print, made from the option table.
#pragma once

#include <string>
#include <string_view>

#include "options/option_table.h"

namespace options {

// An option as it is written in --help: "--fps N", "-h, --help".
std::string optionSynopsis(const Option& option);

// The order in which --help, the manual and the Windows README.txt give the groups.
inline constexpr OptionGroup HELP_GROUPS[] = {OptionGroup::Frontends, OptionGroup::PaceAndKeys, OptionGroup::Recording,
                                              OptionGroup::WindowAndScreensaver, OptionGroup::HelpAndVersion};

// Where the help of an option whose synopsis reaches past the help's column
// goes: on a line of its own under it (--help), or after two spaces (a
// plain text file, which any width may show).
enum class LongSynopsis { OwnLine, SameLine };

// The options in their groups, each group after an empty line, and what a
// KEY is, in the words of `system`.
std::string optionList(HelpSystem system, LongSynopsis longSynopsis);

// The options in their groups, the window's keys, what a KEY is, where the
// settings file and the manual are, in the words of `system`.
std::string helpText(HelpSystem system);

// The system this program was built for (options/posix/, options/windows/).
HelpSystem thisSystem();

// The version, the commit the program was built from (none: not built
// from a checkout), the graphics library the window runs with, and the
// licence.
std::string versionText(std::string_view version, std::string_view commit = {}, std::string_view windowLibrary = {});

}  // namespace options
