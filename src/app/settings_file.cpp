#include "app/settings_file.h"

#include <cerrno>
#include <cstring>

#include "os/file_operations.h"
#include "os/kept_file.h"
#include "os/path_text.h"

namespace app {

std::filesystem::path settingsFile(const os::UserFolders& folders)
{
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
    std::string text;
    bool regular = false;
    const int error = os::readSmallFile(os::textOf(file), SETTINGS_FILE_LIMIT, text, regular);
    if (error == ENOENT) return {};
    if (error == EISDIR) return unread("is not a settings file (a folder)");
    if (error != 0) return unread(std::string("cannot be read (") + std::strerror(error) + ")");
    if (!regular) return unread("is not a settings file (not a regular file)");
    if (text.size() > SETTINGS_FILE_LIMIT)
        return unread("is not a settings file (larger than " + std::to_string(SETTINGS_FILE_LIMIT) + " bytes)");
    return {std::move(text), {}};
}

options::SettingsText readSettingsFile(const std::filesystem::path& file)
{
    const SettingsFileText read = settingsFileText(file);
    if (!read.fault.empty()) {
        options::SettingsText none = options::readSettingsText("", os::textOf(file));
        none.fault = read.fault;
        return none;
    }
    return options::readSettingsText(read.text, os::textOf(file));
}

std::string writeSettingsFile(const std::filesystem::path& file, const std::string& text)
{
    const std::string problem = os::writeKeptFile(file, text);
    return problem.empty() ? problem : "cannot write the settings to " + os::textOf(file) + ": " + problem;
}

}  // namespace app
