// What `verluhe --help` and `verluhe --version` print, made from the option table.
#pragma once

#include <string>
#include <string_view>

#include "options/option_table.h"

namespace options {

// An option as it is written in --help: "--fps N", "-h, --help".
std::string optionSynopsis(const Option& option);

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
