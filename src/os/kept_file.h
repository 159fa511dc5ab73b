// A small text file the program keeps for the user (the settings, the
// window's place), written whole: its folder made when missing, a link the
// user made to a file of their own followed, and the new text put in the
// file's place only once it is all on the disk.
#pragma once

#include <filesystem>
#include <string>

namespace os {

// "" when written, else the reason it was not (the file as it was).
std::string writeKeptFile(const std::filesystem::path& file, const std::string& text);

}  // namespace os
