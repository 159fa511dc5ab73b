// The user's own folders, as this system names them: where pictures go,
// where programs keep their settings, and the home folder. POSIX reads
// $XDG_PICTURES_DIR, $XDG_CONFIG_HOME and $HOME; Windows asks for the
// Pictures known folder, %APPDATA% and %USERPROFILE%. An empty string for a
// folder the system does not name, or names relative to the current folder
// (POSIX).
#pragma once

#include <string>

namespace os {

struct UserFolders {
    std::string pictures;
    std::string settings;
    std::string home;
    // Whether the system names the user's folders in a user-dirs.dirs file
    // (the freedesktop.org way, in the settings folder) rather than itself.
    bool namedInUserDirs = false;
};

UserFolders userFolders();

// Where a portable program keeps its settings: on Windows the programs'
// own folder when it holds a file named "portable" (the zip on a USB
// stick), so that nothing is written into the user's profile; empty
// otherwise, and always on POSIX.
std::string portableFolder();

}  // namespace os
