// The Windows screensaver's settings: the few its dialog (/c) offers — the
// pace, the flicker's time, whole multiples, square pixels, the monitor's
// look — kept as the lines fps, flicker, integer-scale, no-aspect and crt of
// the settings file every run reads (app/settings_file.h), with the
// registry's names, parsers and limits. The full screen (/s) and the
// preview (/p) play as the program does, with that file.
//
// Before, the dialog kept them in a file of its own
// (%APPDATA%\verluhe\screensaver: fps 70.086, flicker 15,
// whole-multiples no, square-pixels no, crt no); that file is carried into
// the settings file once, and then removed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "options/option_table.h"
#include "options/settings_file.h"
#include "os/special_folders.h"

namespace app {

struct SaverSettings {
    std::string framesPerSecond;  // as the pace's field shows it
    std::string flickerSeconds;   // as the flicker's field shows it
    bool integerScale = false;
    bool noAspect = false;
    bool crt = false;
    friend bool operator==(const SaverSettings&, const SaverSettings&) = default;
};

// The dialog's settings as the settings file gives them: the registry's
// defaults for those it does not give.
SaverSettings saverSettings(const options::SettingsText& file);

// A field whose value is not one: its option, and what is wrong in one line.
struct SaverFault {
    options::OptionId field;
    std::string message;
};
// The fields checked by their options' parsers; none when every one is a value.
std::optional<SaverFault> saverFault(const SaverSettings& settings);

// The settings file's text with the dialog's settings in it: a setting at
// its default is left out, so that it stays the program's default (a
// headless run is unpaced unless told); every other line kept as it was.
std::string withSaverSettings(std::string_view text, const SaverSettings& settings);

// Where the dialog kept its settings before; empty when the system names no folder.
std::filesystem::path oldSaverSettingsFile(const os::UserFolders& folders);

// Carries the old file's settings into the settings file, those the
// settings file does not give already, and removes the old file; a line the
// registry's parsers refuse is left behind. Nothing happens without an old
// file, or while the settings file is not one. The problem in one line,
// empty when done.
std::string carryOldSaverSettings(const std::filesystem::path& oldFile, const std::filesystem::path& settingsFile);

}  // namespace app
