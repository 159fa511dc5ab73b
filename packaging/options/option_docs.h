// The files made from the option table at build time: the manual's OPTIONS
// section and the completions of bash, zsh and fish.
#pragma once

#include <string>
#include <string_view>

namespace option_docs {

// The manual's OPTIONS section in scdoc's markup, grouped as --help is.
std::string manualOptions();

// The manual's scdoc source with the line "; OPTIONS" replaced by manualOptions().
std::string spliceManual(std::string_view source);

std::string bashCompletion();
std::string zshCompletion();
std::string fishCompletion();

// The table itself, one option a line, fields split by tabs: name, short
// name, value name, group, repeatable (yes/no), the one-line help.
std::string tableListing();

}  // namespace option_docs
