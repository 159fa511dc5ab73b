#include "os/special_folders.h"

#include <cstdlib>

namespace os {

namespace {

// An unset variable becomes an empty string, as a std::string must not be built from a null
// pointer.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

UserFolders userFolders() { return {environment("XDG_PICTURES_DIR"), environment("XDG_CONFIG_HOME"), environment("HOME")}; }

}  // namespace os
