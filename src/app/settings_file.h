// The user's settings file, read at every start: $XDG_CONFIG_HOME/verluhe/settings
// (else ~/.config/verluhe/settings; on Windows %APPDATA%\verluhe\settings, or
// beside a portable program: os::portableFolder).
// Its lines are the registry's (options/settings_file.h); the command line
// wins over it. Like the kept window file it is bounded and checked before
// it is used: only a regular file of at most SETTINGS_FILE_LIMIT bytes is
// read (a link to one is followed), and a file that is no settings file
// refuses the run in one line, with nothing of it taken.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "options/settings_file.h"
#include "os/special_folders.h"

namespace app {

// The most a settings file holds; a larger file is not one.
constexpr std::size_t SETTINGS_FILE_LIMIT = 4096;

// Where the file is; empty when the system names no folder for it.
std::filesystem::path settingsFile(const os::UserFolders& folders);

// Its settings: none when there is no file; when it cannot be read or is no
// settings file, the fault, in one line naming the file (and the line).
options::SettingsText readSettingsFile(const std::filesystem::path& file);

// The file's text as it is now: empty when there is none; the fault when it
// cannot be read or is not a regular file of a settings file's size.
struct SettingsFileText {
    std::string text;
    std::string fault;
};
SettingsFileText settingsFileText(const std::filesystem::path& file);

// Puts `text` in the file's place, whole or not at all (its folder made
// when missing); the problem in one line, empty when written.
std::string writeSettingsFile(const std::filesystem::path& file, const std::string& text);

}  // namespace app
