// The command line's words sorted to the options of the table: "--name
// value", "--name=value" and a short name ("-h"). What they mean is read
// elsewhere; here only which option each word gives, and the faults of the
// words themselves.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace options {

// What the command line (or the settings file) gave for one option of the table.
struct Given {
    std::vector<std::string> values;  // an option with a value: each one given, in order
    int count = 0;                    // a flag: how often it was given
    std::string origin;               // where, as a message names it: "--fps", or "FILE:3: fps" for the settings file
    bool given() const { return count > 0 || !values.empty(); }
};

struct CommandLine {
    std::vector<Given> given;  // one per option of the table, in the table's order
    // A fault of the words, in one line without the program's name: a value
    // missing or given to a flag (the first such, where it is), else the first
    // word that is no option of the table.
    std::optional<std::string> fault;
};

// The words after the program's name.
CommandLine readCommandLine(std::span<const char* const> words);

}  // namespace options
