// The text the program is given as it starts, as UTF-8: its command line
// and its environment. POSIX hands the bytes on as they came; Windows keeps
// both in UTF-16, where the C library's argv and getenv give them in the
// ANSI code page, which loses every character that code page lacks (an
// accented or Japanese file name), so there they are read in UTF-16 and
// turned into UTF-8 once.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace os {

// The program's command line, its own name first. `argc` and `argv` are
// main's, taken where the system keeps nothing better.
std::vector<std::string> programArguments(int argc, char** argv);

// The value of an environment variable; none when it is not set.
std::optional<std::string> environment(const char* name);

}  // namespace os
