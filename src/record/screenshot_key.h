// The screenshot key: the picture on screen kept as an indexed PNG in the
// user's pictures folder, named after its frame, never over another file.
#pragma once

#include <filesystem>
#include <string>

#include "os/replace_file.h"
#include "pc/vga.h"

namespace record {

// Where the pictures go: $XDG_PICTURES_DIR, else ~/Pictures, else the
// current folder; each only when it is a folder (either may be null).
std::filesystem::path picturesFolder(const char* xdgPicturesDir, const char* home);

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
