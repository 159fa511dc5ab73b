#include "front/window/kept_window.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

namespace front::window {

namespace {

constexpr int LARGEST_SIZE = 16384;
constexpr int FARTHEST_POSITION = 100000;
constexpr int PART_ON_A_DISPLAY = 64;  // pixels each way of the window that must lie on a display

const struct {
    const char* name;
    bool integerScale, squarePixels;
} SCALE_MODES[] = {{"4:3", false, false}, {"integer", true, false}, {"square", false, true}, {"square-integer", true, true}};

std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> found;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos) return found;
        const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        found.push_back(line.substr(at, end - at));
        at = end;
    }
}

std::optional<int> number(std::string_view text, int least, int most)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < least || value > most) return std::nullopt;
    return value;
}

// One line's setting into kept; false when it is not one.
bool takeLine(const std::vector<std::string_view>& line, KeptWindow& kept)
{
    const std::string_view key = line[0];
    if (key == "size" && line.size() == 3) {
        const auto width = number(line[1], 1, LARGEST_SIZE), height = number(line[2], 1, LARGEST_SIZE);
        if (width && height) kept.size = Size{*width, *height};
        return width && height;
    }
    if (key == "position" && line.size() == 3) {
        const auto x = number(line[1], -FARTHEST_POSITION, FARTHEST_POSITION), y = number(line[2], -FARTHEST_POSITION, FARTHEST_POSITION);
        if (x && y) kept.position = Point{*x, *y};
        return x && y;
    }
    if (key == "fullscreen" && line.size() == 2 && (line[1] == "yes" || line[1] == "no")) {
        kept.fullscreen = line[1] == "yes";
        return true;
    }
    if (key == "scale-mode" && line.size() == 2) {
        for (const auto& mode : SCALE_MODES) {
            if (line[1] != mode.name) continue;
            kept.integerScale = mode.integerScale;
            kept.squarePixels = mode.squarePixels;
            return true;
        }
    }
    return false;
}

long overlap(const Rect& a, const Rect& b, bool wide)
{
    const long from = wide ? std::max(a.x, b.x) : std::max(a.y, b.y);
    const long to = wide ? std::min(a.x + a.width, b.x + b.width) : std::min(a.y + a.height, b.y + b.height);
    return std::max(0L, to - from);
}

}  // namespace

std::filesystem::path keptWindowFile(const char* xdgConfigHome, const char* home)
{
    std::filesystem::path folder;
    if (xdgConfigHome && *xdgConfigHome)
        folder = xdgConfigHome;
    else if (home && *home)
        folder = std::filesystem::path(home) / ".config";
    else
        return {};
    return folder / "verluhe" / "window";
}

ParsedKeptWindow parseKeptWindow(std::string_view text)
{
    KeptWindow kept;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        const std::vector<std::string_view> found = words(line);
        if (found.empty() || found[0].front() == '#') continue;
        if (!takeLine(found, kept)) {
            std::string shown(line.substr(0, 60));
            shown.erase(std::remove(shown.begin(), shown.end(), '\r'), shown.end());
            return {std::nullopt, "line " + std::to_string(lineNumber) + ", '" + shown + "', is not a setting of the window"};
        }
    }
    return {kept, {}};
}

std::string formatKeptWindow(const KeptWindow& kept)
{
    std::ostringstream text;
    text << "# The window of verluhe as it was left; delete a line to forget it.\n";
    if (kept.size) text << "size " << kept.size->width << ' ' << kept.size->height << '\n';
    if (kept.position) text << "position " << kept.position->x << ' ' << kept.position->y << '\n';
    text << "fullscreen " << (kept.fullscreen ? "yes" : "no") << '\n';
    for (const auto& mode : SCALE_MODES) {
        if (mode.integerScale == kept.integerScale && mode.squarePixels == kept.squarePixels) text << "scale-mode " << mode.name << '\n';
    }
    return text.str();
}

ParsedKeptWindow readKeptWindow(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error) && !error) return {KeptWindow{}, {}};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad() || std::filesystem::is_directory(file, error)) {
        return {std::nullopt,
                file.string() + ": cannot be read (" + std::strerror(errno ? errno : EIO) + "); the window opens as by default"};
    }
    ParsedKeptWindow parsed = parseKeptWindow(text.str());
    if (!parsed.kept) parsed.problem = file.string() + ": " + parsed.problem + "; the window opens as by default";
    return parsed;
}

std::string writeKeptWindow(const std::filesystem::path& file, const KeptWindow& kept)
{
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return "cannot keep the window's place in " + file.string() + ": " + error.message();
    // Written beside it and renamed over it, so that a reader never finds half a file.
    const std::filesystem::path written = file.string() + ".new-" + std::to_string(getpid());
    {
        std::ofstream out(written, std::ios::binary | std::ios::trunc);
        out << formatKeptWindow(kept);
        out.flush();
        if (!out) {
            std::filesystem::remove(written, error);
            return "cannot keep the window's place in " + file.string() + ": it cannot be written";
        }
    }
    std::filesystem::rename(written, file, error);
    if (error) {
        std::filesystem::remove(written, error);
        return "cannot keep the window's place in " + file.string() + ": " + error.message();
    }
    return {};
}

WindowStart windowStart(const FrontendSettings& given, const KeptWindow& kept, Size desktop, const std::vector<Rect>& displays)
{
    WindowStart start;
    const bool scaleModeGiven = given.integerScale || given.noAspect;
    start.integerScale = scaleModeGiven ? given.integerScale : kept.integerScale;
    start.squarePixels = scaleModeGiven ? given.noAspect : kept.squarePixels;
    start.fullscreen = given.fullscreen || kept.fullscreen;
    // A kept size larger than the desktop is now (a smaller monitor) gives way to the usual one.
    const bool keptFits = kept.size && (desktop.width <= 0 || desktop.height <= 0 ||
                                        (kept.size->width <= desktop.width && kept.size->height <= desktop.height));
    start.size = given.scale == 0 && keptFits ? *kept.size : firstWindowSize(given.scale, start.squarePixels, desktop);
    if (kept.position) {
        const Rect window{kept.position->x, kept.position->y, start.size.width, start.size.height};
        const long wide = std::min(PART_ON_A_DISPLAY, start.size.width), tall = std::min(PART_ON_A_DISPLAY, start.size.height);
        for (const Rect& display : displays) {
            if (overlap(window, display, true) >= wide && overlap(window, display, false) >= tall) start.position = kept.position;
        }
    }
    return start;
}

KeptWindow keptAfterRun(const FrontendSettings& given, const KeptWindow& before, const WindowStart& start, const WindowEnd& end)
{
    KeptWindow kept = before;
    if (given.scale == 0 || end.windowedSize != start.size) kept.size = end.windowedSize;
    if (end.position) kept.position = end.position;
    if (!given.fullscreen || end.fullscreenToggled) kept.fullscreen = end.fullscreen;
    return kept;
}

}  // namespace front::window
