#include "os/special_folders.h"

#include <cstdlib>

namespace os {

namespace {

// A folder the environment names, only when absolute: a relative one is
// invalid (so the folders' own rule has it), and would put the user's files
// wherever the program was started; the next choice is taken instead.
std::string folderNamed(const char* name)
{
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? value : "";
}

}  // namespace

UserFolders userFolders() { return {folderNamed("XDG_PICTURES_DIR"), folderNamed("XDG_CONFIG_HOME"), folderNamed("HOME"), true}; }

// A POSIX program is installed for its users, who keep their own settings.
std::string portableFolder() { return {}; }

}  // namespace os
