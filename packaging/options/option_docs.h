// The files made from the option table at build time: the manual's OPTIONS
// section, the completions of bash, zsh and fish, the page's settings, and
// the options of the Windows README.txt.
#pragma once

#include <string>
#include <string_view>

namespace option_docs {

// The manual's OPTIONS section in scdoc's markup, grouped as --help is.
std::string manualOptions();

// The manual's scdoc source with the line "; OPTIONS" replaced by manualOptions().
std::string spliceManual(std::string_view source);

// The Windows README.txt's plain-text source with the line "; OPTIONS"
// replaced by the options as --help lists them: UTF-8 with its byte order
// mark, CRLF line ends.
std::string spliceReadme(std::string_view source);

std::string bashCompletion();
std::string zshCompletion();
std::string fishCompletion();

// The page's settings as a JavaScript module: SETTINGS (every option the
// page's address takes, by the page's name for it), RUN_SETTINGS, SWITCHES
// and REPEATABLE (those that may be given more than once).
std::string pageSettingsModule();

// The table itself, one option a line, fields split by tabs: name, short
// name, value name, group, repeatable (yes/no), the one-line help.
std::string tableListing();

// The option table's messages (the groups' titles, the lines of --help, the
// parsers' refusals) as entries of a .po template, without its header.
std::string messageTemplate();

}  // namespace option_docs
