#include "app/saver_settings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "host/pace.h"
#include "host/shown_text.h"
#include "os/path_text.h"
#include "os/replace_file.h"
#include "os/special_folders.h"

namespace app {

namespace {

// A settings file is a few short lines; anything larger is not one.
constexpr std::uintmax_t LARGEST_FILE = 4096;
// The flicker the dialog may set: up to an hour.
constexpr double LONGEST_FLICKER = 3600;

std::optional<double> number(const std::string& text)
{
    if (text.empty() || text.size() > 32) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> yesOrNo(const std::string& text)
{
    if (text == "yes") return true;
    if (text == "no") return false;
    return std::nullopt;
}

std::string numberText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

}  // namespace

std::string formatSaverSettings(const SaverSettings& settings)
{
    const auto yes = [](bool value) { return value ? "yes" : "no"; };
    return "# The settings of verluhe's screensaver; delete a line for its default.\n"
           "fps " +
           numberText(settings.framesPerSecond) + "\nflicker " + numberText(settings.flickerSeconds) + "\nwhole-multiples " +
           yes(settings.wholeMultiples) + "\nsquare-pixels " + yes(settings.squarePixels) + "\ncrt " + yes(settings.crt) + "\n";
}

ParsedSaverSettings parseSaverSettings(std::string_view text)
{
    SaverSettings settings;
    int lineNumber = 0;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string key, value, more;
        words >> key >> value;
        const auto bad = [&] {
            return ParsedSaverSettings{std::nullopt, "line " + std::to_string(lineNumber) + " is not a setting: " + host::shownText(line)};
        };
        if (value.empty() || (words >> more)) return bad();
        if (key == "fps") {
            const auto pace = number(value);
            if (!pace || (*pace != 0 && !(*pace >= host::SLOWEST_PACE))) return bad();
            settings.framesPerSecond = *pace;
        } else if (key == "flicker") {
            const auto seconds = number(value);
            if (!seconds || !(*seconds > 0) || *seconds > LONGEST_FLICKER) return bad();
            settings.flickerSeconds = *seconds;
        } else if (key == "whole-multiples" || key == "square-pixels" || key == "crt") {
            const auto flag = yesOrNo(value);
            if (!flag) return bad();
            (key == "crt" ? settings.crt : key == "square-pixels" ? settings.squarePixels : settings.wholeMultiples) = *flag;
        } else {
            return bad();
        }
    }
    return {settings, {}};
}

std::filesystem::path saverSettingsFile()
{
    if (const std::string portable = os::portableFolder(); !portable.empty()) return os::pathOf(portable) / "screensaver";
    const os::UserFolders folders = os::userFolders();
    if (folders.settings.empty()) return {};
    return os::pathOf(folders.settings) / "verluhe" / "screensaver";
}

ParsedSaverSettings readSaverSettings(const std::filesystem::path& file)
{
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) return {SaverSettings{}, {}};
    const auto problem = [&](const std::string& what) { return ParsedSaverSettings{SaverSettings{}, os::textOf(file) + ": " + what}; };
    if (!std::filesystem::is_regular_file(status)) return problem("not a file");
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > LARGEST_FILE) return problem("larger than a settings file can be");
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) return problem("cannot be read");
    ParsedSaverSettings parsed = parseSaverSettings(text);
    if (!parsed.settings) return problem(parsed.problem);
    return parsed;
}

std::string writeSaverSettings(const std::filesystem::path& file, const SaverSettings& settings)
{
    const std::string failed = "cannot keep the screensaver's settings in " + os::textOf(file) + ": ";
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return failed + error.message();
    // Written beside it and put in its place whole, so that a reader never finds half a file.
    const std::string text = formatSaverSettings(settings);
    os::NewFile written;
    int problem = written.create(os::textOf(file));
    if (problem == 0) problem = written.write(text.data(), text.size());
    if (problem == 0) problem = written.replace(os::textOf(file));
    return problem == 0 ? std::string() : failed + std::strerror(problem);
}

std::vector<std::string> saverOptions(const SaverSettings& settings)
{
    std::vector<std::string> options = {"--fps", numberText(settings.framesPerSecond), "--flicker", numberText(settings.flickerSeconds)};
    if (settings.wholeMultiples) options.push_back("--integer-scale");
    if (settings.squarePixels) options.push_back("--no-aspect");
    if (settings.crt) options.push_back("--crt");
    return options;
}

}  // namespace app
