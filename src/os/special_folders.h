// The user's own folders, as this system names them: where pictures go,
// where programs keep their settings, and the home folder. POSIX reads
// $XDG_PICTURES_DIR, $XDG_CONFIG_HOME and $HOME; Windows asks for the
// Pictures known folder, %APPDATA% and %USERPROFILE%. An empty string for a
// folder the system does not name.
#pragma once

#include <string>

namespace os {

struct UserFolders {
    std::string pictures;
    std::string settings;
    std::string home;
};

UserFolders userFolders();

}  // namespace os
