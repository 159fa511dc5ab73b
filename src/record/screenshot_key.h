// The screenshot key: the picture on screen kept as an indexed PNG in the
// user's pictures folder, named after its frame, never over another file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "os/new_file.h"
#include "pc/vga.h"

namespace record {

// The file where the desktop names the user's folders:
// $XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs; empty
// when neither is named (either may be null).
std::filesystem::path userDirsFile(const char* xdgConfigHome, const char* home);

// The pictures folder a user-dirs.dirs text names on its (last)
// XDG_PICTURES_DIR="..." line, "$HOME/..." or absolute; empty for any other
// value, or when there is no such line.
std::filesystem::path picturesDirNamedIn(std::string_view userDirs, const char* home);

// Where the pictures go: the folder user-dirs.dirs names (read only when it
// is a small regular file), else $XDG_PICTURES_DIR, else ~/Pictures, else
// the home folder; each only when it is a folder. Never the current folder:
// empty when none of them is one (any argument may be null or empty).
std::filesystem::path picturesFolder(const std::filesystem::path& userDirs, const char* xdgPicturesDir, const char* home);

// Writes the picture as verluhe-FRAME.png in folder, or verluhe-FRAME-2.png
// and on when that name is taken; a file appears only whole. Returns its
// path; throws std::runtime_error naming the folder when it cannot be written.
// Where the folder has no hard links, the free name is taken by creating it
// exclusively (or always so, when told).
std::filesystem::path keepScreenshot(const pc::Vga& vga, long frame, int scale, const std::filesystem::path& folder,
                                     os::NoReplace how = os::NoReplace::ByLink);

// The key's whole work: the picture kept in the user's pictures folder and
// one line on standard error saying where, or why not (the run goes on).
void answerScreenshotKey(const pc::Vga& vga, long frame, int scale);

}  // namespace record
