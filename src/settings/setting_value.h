// A setting's value read from text, by the parser its option's row in the
// registry names (options/option_table.h), with the row's limits: the same
// parser whether the text comes from the command line, the settings file,
// the Windows screensaver's dialog or the page's address. A value is taken
// whole: no blanks around it, no sign or notation beyond the plain decimal
// one, and a NUL in it makes it no value, never the end of one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "pc/keyboard.h"

namespace settings {

// The bounds of a number; which of them a parser heeds, it says.
struct Limits {
    double least = 0;
    double most = 0;
};

// What a parser makes of a value: a switch given (true), a real number, a
// whole number, keys, a press (frame and key), a frame and a file, or text.
using Value = std::variant<bool, double, long, std::vector<pc::Key>, std::pair<long, pc::Key>, std::pair<long, std::string>, std::string>;

// A value read, or what it had to be, to follow the value in a one-line
// message ("'1e-10' is not a pace: give 0 ...").
struct Parsed {
    std::optional<Value> read{};  // none when refused
    std::string why{};            // what it had to be, when refused
    bool taken() const { return read.has_value(); }
    const Value& value() const { return *read; }
    const std::string& refusal() const { return why; }
};

using Parser = Parsed (*)(std::string_view text, const Limits& limits);

// The parsers a row of the registry may name.
Parsed switchValue(std::string_view text, const Limits& limits);        // no value at all: true
Parsed paceValue(std::string_view text, const Limits& limits);          // 0, or frames a second from `least` up: double
Parsed secondsValue(std::string_view text, const Limits& limits);       // seconds above 0: double
Parsed frameNumberValue(std::string_view text, const Limits& limits);   // a frame number from 1 up: long
Parsed wholeValue(std::string_view text, const Limits& limits);         // a whole number from `least` to `most`: long
Parsed keyListValue(std::string_view text, const Limits& limits);       // KEY,KEY,...: keys
Parsed pressValue(std::string_view text, const Limits& limits);         // N[:KEY]: a press
Parsed fileNameValue(std::string_view text, const Limits& limits);      // a file name, not empty: text
Parsed frameAndFileValue(std::string_view text, const Limits& limits);  // N:FILE.png: a frame and a file
Parsed textValue(std::string_view text, const Limits& limits);          // any text, read further by its user: text

}  // namespace settings
