/*
 * Hands on arguments and environment values as unchanged bytes; a variable set to nothing still
 * counts as set.
 */
#include "os/program_text.h"

#include <cstdlib>

namespace os {

std::vector<std::string> programArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

std::optional<std::string> environment(const char* name)
{
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

}  // namespace os
