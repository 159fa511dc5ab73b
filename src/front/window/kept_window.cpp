/*
 * Carries the window's size, position, fullscreen state and scale mode from one run to the next in
 * a text file with one setting per line. Reading turns the file into a KeptWindow or a problem
 * text. windowStart then merges the kept values with the given settings and the present desktop,
 * and keptAfterRun folds what changed during the run back into them for formatting and writing.
 * File errors and bad lines come back as text for the caller to show.
 */
#include "front/window/kept_window.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>

#include "host/shown_text.h"
#include "os/file_operations.h"
#include "os/kept_file.h"
#include "os/path_text.h"

namespace front::window {

namespace {

constexpr int LARGEST_SIZE = 16384;
constexpr int FARTHEST_POSITION = 100000;
constexpr std::size_t SHOWN_LINE_LENGTH = 60;  // bytes of a bad line that its message shows

// The rows cover each combination of the two flags once, so formatKeptWindow writes exactly one
// scale-mode line, and takeLine reads the same name back.
const struct {
    const char* name;
    bool integerScale, squarePixels;
} SCALE_MODES[] = {{"4:3", false, false}, {"integer", true, false}, {"square", false, true}, {"square-integer", true, true}};

// The words are views into the line and live only as long as its text. A carriage return counts as
// a blank, so Windows line endings parse alike.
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

// The whole text must be one number within the bounds: "12x", "+5", an empty text and an
// overflowing value all give nothing.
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
    // Needs at least one word; parseKeptWindow skips blank lines before calling.
    const std::string_view key = line[0];
    if (key == "size" && line.size() == 3) {
        const auto width = number(line[1], 1, LARGEST_SIZE), height = number(line[2], 1, LARGEST_SIZE);
        // Both numbers must hold before either is stored: "size 800 0" leaves kept.size alone and
        // is refused.
        if (width && height) kept.size = look::Size{*width, *height};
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

// A line as a message may show it: its start, without the carriage return
// of a line ended on Windows, and what a terminal would act on (escapes,
// controls, bytes of another encoding) written as \xNN.
std::string shownLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return host::shownText(line.substr(0, SHOWN_LINE_LENGTH));
}

}  // namespace

// An empty variable counts as unset. With neither variable usable the path is empty, meaning there
// is nowhere to keep the file.
std::filesystem::path keptWindowFile(const char* xdgConfigHome, const char* home)
{
    std::filesystem::path folder;
    if (xdgConfigHome && *xdgConfigHome)
        folder = os::pathOf(xdgConfigHome);
    else if (home && *home)
        folder = os::pathOf(home) / ".config";
    else
        return {};
    return folder / "verluhe" / "window";
}

// The first bad line rejects the whole text, settings before it included. A setting left out keeps
// its default, and of a repeated one the last counts.
ParsedKeptWindow parseKeptWindow(std::string_view text)
{
    KeptWindow kept;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // The last line may lack a newline; the bound keeps the removal from running past the end
        // of the text.
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        const std::vector<std::string_view> found = words(line);
        // A '#' starts a comment only as the line's first character after blanks: "fullscreen yes
        // # note" has too many words and is refused.
        if (found.empty() || found[0].front() == '#') continue;
        if (!takeLine(found, kept)) {
            return {std::nullopt, "line " + std::to_string(lineNumber) + ", '" + shownLine(line) + "', is not a setting of the window"};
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
    const auto unread = [&](const std::string& reason) {
        return ParsedKeptWindow{std::nullopt, os::textOf(file) + ": " + reason + "; the window opens as by default"};
    };
    std::string text;
    bool regular = false;
    const int error = os::readSmallFile(os::textOf(file), KEPT_WINDOW_FILE_LIMIT, text, regular);
    // No file yet is no problem: the defaults are returned without a message.
    if (error == ENOENT) return {KeptWindow{}, {}};
    const std::size_t got = text.size();
    if (error != 0) return unread(std::string("cannot be read (") + std::strerror(error) + ")");
    if (!regular) return unread("is not a window file (not a regular file)");
    if (got > KEPT_WINDOW_FILE_LIMIT)
        return unread("is not a window file (larger than " + std::to_string(KEPT_WINDOW_FILE_LIMIT) + " bytes)");
    ParsedKeptWindow parsed = parseKeptWindow(text);
    if (!parsed.kept) parsed.problem = os::textOf(file) + ": " + parsed.problem + "; the window opens as by default";
    return parsed;
}

std::string writeKeptWindow(const std::filesystem::path& file, const KeptWindow& kept)
{
    const std::string problem = os::writeKeptFile(file, formatKeptWindow(kept));
    return problem.empty() ? problem : "cannot keep the window's place in " + os::textOf(file) + ": " + problem;
}

WindowStart windowStart(const FrontendSettings& given, const KeptWindow& kept, const DesktopView& desktop)
{
    WindowStart start;
    // The two flags are taken as a pair. With "square-integer" kept and only integerScale given,
    // the window starts as "integer", not as a mix of both sources.
    const bool scaleModeGiven = given.integerScale || given.noAspect;
    start.integerScale = scaleModeGiven ? given.integerScale : kept.integerScale;
    start.squarePixels = scaleModeGiven ? given.noAspect : kept.squarePixels;
    start.fullscreen = given.fullscreen || kept.fullscreen;
    // A kept size larger than the desktop is now (a smaller monitor) gives way to the usual one.
    const look::Size usable = desktop.usable;
    // A desktop size of zero or less is unknown and rules nothing out. Otherwise one side too
    // large is enough: 1600x900 does not fit 1280x1000.
    const bool keptFits =
        kept.size && (usable.width <= 0 || usable.height <= 0 || (kept.size->width <= usable.width && kept.size->height <= usable.height));
    // A given scale outranks the kept size. The scale flags must be settled before this, and the
    // size before the position, since each feeds the next.
    start.size = given.scale == 0 && keptFits ? *kept.size
                                              : firstWindowSize(given.scale, start.squarePixels, start.integerScale, usable, desktop.scale);
    start.position = openingPlace(kept.position, start.size, desktop.displays, desktop.whole);
    return start;
}

// Only what differs from the placed window replaces a kept value. If 1600x900 was kept but a
// smaller desktop opened the window at 1280x800, leaving it untouched still keeps 1600x900 for the
// next run.
KeptWindow keptAfterRun(const FrontendSettings& given, const KeptWindow& before, const WindowStart& start, const WindowPlaced& placed,
                        const WindowEnd& end)
{
    KeptWindow kept = before;
    if (end.windowedSize != placed.size) kept.size = end.windowedSize;
    if (end.position && placed.position && *end.position != *placed.position) {
        kept.position = start.position ? inPlacedTerms(*end.position, *placed.position, *start.position) : *end.position;
    }
    // Fullscreen asked for by the settings holds for this run alone, unless it was toggled
    // meanwhile.
    if (!given.fullscreen || end.fullscreenToggled) kept.fullscreen = end.fullscreen;
    return kept;
}

}  // namespace front::window
