// What the Windows screensaver's settings dialog keeps for the user, in a
// small text file in the user's settings folder (%APPDATA%\verluhe\screensaver):
//
//   # The settings of verluhe's screensaver; delete a line for its default.
//   fps 70.086
//   flicker 15
//   whole-multiples no
//   square-pixels no
//   crt no
//
// The full screen (/s) and the preview (/p) read it and play with it as the
// program's own options (--fps, --flicker, --integer-scale, --no-aspect,
// --crt). The file is bounded and checked before it is used.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct SaverSettings {
    double framesPerSecond = 70.086;  // 0: unpaced
    double flickerSeconds = 15;
    bool wholeMultiples = false;
    bool squarePixels = false;
    bool crt = false;
    friend bool operator==(const SaverSettings&, const SaverSettings&) = default;
};

struct ParsedSaverSettings {
    std::optional<SaverSettings> settings;  // none when the text is not settings
    std::string problem;                    // why not, naming the line
};

std::string formatSaverSettings(const SaverSettings& settings);
ParsedSaverSettings parseSaverSettings(std::string_view text);

// The file in the user's settings folder (beside a portable program:
// os::portableFolder); empty when the system names none.
std::filesystem::path saverSettingsFile();

// The defaults when there is no file; a file that is not settings (too
// large, not a regular file, a bad line) is a problem, and the defaults.
ParsedSaverSettings readSaverSettings(const std::filesystem::path& file);
// Written whole or not at all; the problem in one line, empty when written.
std::string writeSaverSettings(const std::filesystem::path& file, const SaverSettings& settings);

// The settings as the program's options.
std::vector<std::string> saverOptions(const SaverSettings& settings);

}  // namespace app
