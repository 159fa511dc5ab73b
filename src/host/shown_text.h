// A value from outside (an option's value, a file name, a line of a
// settings file) as a one-line message shows it: what a terminal would act
// on or break the line at is written as \xNN, byte by byte.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The text with every control byte (below 0x20, and 0x7F), every byte that
// is not part of well-formed UTF-8, and the characters a terminal takes as
// controls or line ends (U+0080 to U+009F, U+2028, U+2029) as \xNN; printable
// ASCII and every other character (accented letters, CJK) as they are.
std::string shownText(std::string_view text);

}  // namespace host
