#include "os/special_folders.h"

#include <cstdlib>

namespace os {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

UserFolders userFolders() { return {environment("XDG_PICTURES_DIR"), environment("XDG_CONFIG_HOME"), environment("HOME")}; }

// A POSIX program is installed for its users, who keep their own settings.
std::string portableFolder() { return {}; }

}  // namespace os
