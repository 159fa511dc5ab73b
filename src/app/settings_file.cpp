/*
 * Finds, reads and replaces the user's settings file. settingsFileText does the checked read and
 * returns either the text or a fault; readSettingsFile parses that text for a run, while code that
 * edits the file takes the raw text and hands the new one to writeSettingsFile. Problems travel as
 * one-line strings, empty meaning none, so callers test for emptiness.
 */
#include "app/settings_file.h"

#include <cerrno>
#include <cstring>

#include "os/file_operations.h"
#include "os/kept_file.h"
#include "os/path_text.h"
#include "os/translation.h"

namespace app {

std::filesystem::path settingsFile(const os::UserFolders& folders)
{
    // A portable program's folder wins over the user's folders, and holds the file directly,
    // without a "verluhe" folder between.
    if (const std::string portable = os::portableFolder(); !portable.empty()) return os::pathOf(portable) / "settings";
    std::filesystem::path folder;
    if (!folders.settings.empty())
        folder = os::pathOf(folders.settings);
    else if (!folders.home.empty())
        folder = os::pathOf(folders.home) / ".config";
    else
        return {};
    return folder / "verluhe" / "settings";
}

SettingsFileText settingsFileText(const std::filesystem::path& file)
{
    const auto unread = [&](const std::string& reason) { return SettingsFileText{{}, os::textOf(file) + ": " + reason}; };
    // strerror speaks the user's language too, once the messages' category is theirs.
    std::string text;
    bool regular = false;
    const int error = os::readSmallFile(os::textOf(file), SETTINGS_FILE_LIMIT, text, regular);
    // No file is the ordinary case before anything is saved: empty text and no fault.
    if (error == ENOENT) return {};
    if (error == EISDIR) return unread(os::translated("is not a settings file (a folder)"));
    if (error != 0) return unread(os::translated("cannot be read (%s)", {std::strerror(error)}));
    if (!regular) return unread(os::translated("is not a settings file (not a regular file)"));
    // The limit itself is allowed: 4096 bytes pass, 4097 do not.
    if (text.size() > SETTINGS_FILE_LIMIT)
        return unread(os::translated("is not a settings file (larger than %s bytes)", {std::to_string(SETTINGS_FILE_LIMIT)}));
    return {std::move(text), {}};
}

options::SettingsText readSettingsFile(const std::filesystem::path& file)
{
    const SettingsFileText read = settingsFileText(file);
    if (!read.fault.empty()) {
        // Parsing an empty text gives a result with no setting in it, to which the fault is then
        // attached.
        options::SettingsText none = options::readSettingsText("", os::textOf(file));
        none.fault = read.fault;
        return none;
    }
    return options::readSettingsText(read.text, os::textOf(file));
}

std::string writeSettingsFile(const std::filesystem::path& file, const std::string& text)
{
    const std::string problem = os::writeKeptFile(file, text);
    return problem.empty() ? problem : os::translated("cannot write the settings to %s: %s", {os::textOf(file), problem});
}

}  // namespace app
