/*
 * Answers the screenshot key: finds a folder for pictures, writes the frame there as a PNG under a
 * free name, and reports the outcome on stderr. The folder comes from the first source that leads
 * to an existing one, starting with the user-dirs file and ending at the home folder. The picture
 * is encoded and written in full before it gets its visible name.
 */
#include "record/screenshot_key.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "host/shown_text.h"
#include "os/file_operations.h"
#include "os/path_text.h"
#include "os/special_folders.h"
#include "os/translation.h"
#include "record/png_writer.h"

namespace record {

namespace {

// user-dirs.dirs holds a dozen short lines; a larger file is not one.
constexpr std::size_t USER_DIRS_FILE_LIMIT = 8192;

// The error_code form does not throw on a file system error, so a path that cannot be examined
// just counts as no folder.
bool isFolder(const std::filesystem::path& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

// The value of a line NAME="VALUE" as the shell would read it (a backslash
// keeps the character after it), or nothing for any other line.
std::optional<std::string> quotedValue(std::string_view line, std::string_view name)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    if (line.substr(0, name.size()) != name) return std::nullopt;
    line.remove_prefix(name.size());
    // At least three characters, so that the opening and closing quotes are two different ones:
    // ="" gives an empty value, while =" alone is refused.
    if (line.size() < 3 || line.substr(0, 2) != "=\"" || line.back() != '"') return std::nullopt;
    line = line.substr(2, line.size() - 3);
    std::string value;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '"') return std::nullopt;
        // Skipping the backslash keeps the next character literally, so \" becomes a quote instead
        // of ending up in the refusal above.
        if (line[at] == '\\' && at + 1 < line.size()) ++at;
        value += line[at];
    }
    return value;
}

}  // namespace

// A set but empty variable counts as unset; with neither usable the path is empty, and
// picturesFolder then skips the file.
std::filesystem::path userDirsFile(const char* xdgConfigHome, const char* home)
{
    if (xdgConfigHome && *xdgConfigHome) return os::pathOf(xdgConfigHome) / "user-dirs.dirs";
    if (home && *home) return os::pathOf(home) / ".config" / "user-dirs.dirs";
    return {};
}

// Reads every line and lets the last matching one win, as repeated shell assignments would. With
// home /home/u, "$HOME/Pictures" gives /home/u/Pictures. Other relative values, and "/" alone,
// give an empty path.
std::filesystem::path picturesDirNamedIn(std::string_view userDirs, const char* home)
{
    std::optional<std::string> named;
    while (!userDirs.empty()) {
        const std::size_t end = std::min(userDirs.find('\n'), userDirs.size());
        if (auto value = quotedValue(userDirs.substr(0, end), "XDG_PICTURES_DIR")) named = std::move(value);
        // The last line may lack a newline: end is then the whole size, and the limit keeps the
        // removal within the text.
        userDirs.remove_prefix(std::min(end + 1, userDirs.size()));
    }
    if (!named) return {};
    constexpr std::string_view HOME = "$HOME/";
    if (named->substr(0, HOME.size()) == HOME) {
        const std::string rest = named->substr(HOME.size());
        if (!home || !*home || rest.empty()) return {};  // no home, or the home itself: no pictures folder of its own
        return os::pathOf(home) / os::pathOf(rest);
    }
    if (named->size() > 1 && named->front() == '/') return os::pathOf(*named);
    return {};
}

std::filesystem::path picturesFolder(const std::filesystem::path& userDirs, const char* xdgPicturesDir, const char* home)
{
    if (!userDirs.empty()) {
        std::string text;
        bool regular = false;
        // A text over the limit is ignored whole rather than parsed in part, and the search goes
        // on with the next source.
        if (os::readSmallFile(os::textOf(userDirs), USER_DIRS_FILE_LIMIT, text, regular) == 0 && regular &&
            text.size() <= USER_DIRS_FILE_LIMIT) {
            const std::filesystem::path named = picturesDirNamedIn(text, home);
            if (isFolder(named)) return named;
        }
    }
    // An empty setting falls through here, since isFolder refuses an empty path.
    if (xdgPicturesDir && isFolder(os::pathOf(xdgPicturesDir))) return os::pathOf(xdgPicturesDir);
    if (home && *home) {
        const std::filesystem::path pictures = os::pathOf(home) / "Pictures";
        if (isFolder(pictures)) return pictures;
        if (isFolder(os::pathOf(home))) return os::pathOf(home);
    }
    return {};
}

// Returns the path the picture ended up under, which may carry an attempt number; throws
// std::runtime_error naming the folder on failure.
std::filesystem::path keepScreenshot(const pc::Vga& vga, long frame, int scale, const std::filesystem::path& folder, os::NoReplace how)
{
    const auto failed = [&](const std::string& reason) {
        return std::runtime_error("cannot write a screenshot in " + os::textOf(folder) + ": " + reason);
    };
    const std::string stem = "verluhe-" + std::to_string(frame);
    // Frame 120 tries verluhe-120.png, then verluhe-120-2.png, then verluhe-120-3.png.
    const auto name = [&](int attempt) { return folder / (stem + (attempt > 1 ? "-" + std::to_string(attempt) : std::string()) + ".png"); };
    // Written under a name of its own first, then given the first free
    // name: no file is replaced, and no one sees half a picture.
    const std::vector<std::uint8_t> bytes = pngBytes(vga, scale);
    os::NewFile picture;
    int error = picture.create(os::textOf(name(1)));
    if (error == 0) error = picture.write(bytes.data(), bytes.size());
    if (error != 0) throw failed(std::strerror(error));
    for (int attempt = 1;; ++attempt) {
        error = picture.placeAsNew(os::textOf(name(attempt)), how);
        if (error == 0) return name(attempt);
        // Only a taken name is worth another attempt; any other error would come back for each
        // name and keep the loop running. The bytes are not written again, as only the name
        // changes.
        if (error != EEXIST) throw failed(std::strerror(error));
    }
}

// Failures that are std::runtime_error, which includes std::filesystem::filesystem_error, become
// one message on stderr, so a screenshot that cannot be kept does not end the run.
void answerScreenshotKey(const pc::Vga& vga, long frame, int scale)
{
    try {
        const os::UserFolders folders = os::userFolders();
        const std::filesystem::path userDirs =
            folders.namedInUserDirs ? userDirsFile(folders.settings.c_str(), folders.home.c_str()) : std::filesystem::path();
        const std::filesystem::path folder = picturesFolder(userDirs, folders.pictures.c_str(), folders.home.c_str());
        if (folder.empty()) {
            const std::string said = os::translated("frame %s not kept: no pictures folder and no home folder", {std::to_string(frame)});
            std::fprintf(stderr, "verluhe: %s\n", said.c_str());
            return;
        }
        const std::filesystem::path kept = keepScreenshot(vga, frame, scale, folder);
        const std::string said = os::translated("frame %s kept as %s", {std::to_string(frame), host::shownText(os::textOf(kept))});
        std::fprintf(stderr, "verluhe: %s\n", said.c_str());
    } catch (const std::runtime_error& fault) {
        std::fprintf(stderr, "verluhe: %s\n", host::shownText(fault.what()).c_str());
    }
}

}  // namespace record
