// The window as the user left it, kept between runs in a small text file
// ($XDG_CONFIG_HOME/verluhe/window, else ~/.config/verluhe/window):
//
//   # The window of verluhe as it was left; delete a line to forget it.
//   size 960 720
//   position 480 180
//   fullscreen no
//   scale-mode 4:3
//
// scale-mode is 4:3, integer (whole multiples of 320 x 240), square (square
// pixels) or square-integer. What the command line gives wins for the run
// and is not kept, unless the user changed it in the window (resized it,
// toggled fullscreen).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "front/frontend_settings.h"
#include "front/window/window_geometry.h"

namespace front::window {

struct KeptWindow {
    std::optional<look::Size> size;  // the window's size when not fullscreen, in desktop units
    std::optional<Point> position;   // its top-left corner on the desktop
    bool fullscreen = false;
    bool integerScale = false;
    bool squarePixels = false;
    friend bool operator==(const KeptWindow&, const KeptWindow&) = default;
};

// The most a window file holds; a larger file is not one.
constexpr std::size_t KEPT_WINDOW_FILE_LIMIT = 4096;

// Where the file is: under xdgConfigHome when that is set, else under
// home/.config; empty when neither is set.
std::filesystem::path keptWindowFile(const char* xdgConfigHome, const char* home);

// The file's text; a line that is not one of the above gives the reason.
struct ParsedKeptWindow {
    std::optional<KeptWindow> kept;
    std::string problem;  // when kept is empty: what is wrong, naming the line
};
ParsedKeptWindow parseKeptWindow(std::string_view text);
std::string formatKeptWindow(const KeptWindow& kept);

// Read from the file: nothing kept when it does not exist, and when it
// cannot be read or parsed the problem (one line, naming the file); the
// window then opens as by default and leaves the file as it is. Only a
// regular file of at most KEPT_WINDOW_FILE_LIMIT bytes is read (a link to
// one is followed); a pipe, a device or a larger file is not a window file.
ParsedKeptWindow readKeptWindow(const std::filesystem::path& file);
// Written whole or not at all; the problem, empty on success.
std::string writeKeptWindow(const std::filesystem::path& file, const KeptWindow& kept);

// How the window opens.
struct WindowStart {
    look::Size size;
    std::optional<Point> position;  // none: where the desktop places it
    bool fullscreen = false;
    bool integerScale = false;
    bool squarePixels = false;
};

// What the window is told of the desktop it opens on.
struct DesktopView {
    look::Size usable;                 // the first display's room for windows, in the desktop's units; zero when unknown
    std::vector<look::Rect> displays;  // where a window may be placed; none where the desktop places it (Wayland)
    std::optional<look::Rect> whole;   // every head together (X11's root window), where SDL may list fewer
    int scale = 1;                     // the desktop's scale where SDL does not apply it (GDK_SCALE on X11)
};

// The command line first, then what was kept; a kept size only when it
// fits the desktop, a kept position as openingPlace brings it onto the
// displays (centred on the first one when none was kept).
WindowStart windowStart(const FrontendSettings& given, const KeptWindow& kept, const DesktopView& desktop);

// The window as the desktop first reported it out of fullscreen, once it
// was placed: what the user changes, they change from this.
struct WindowPlaced {
    look::Size size;
    std::optional<Point> position;  // none where the desktop does not say
};

// The window when it closes.
struct WindowEnd {
    look::Size windowedSize;        // its size the last time it was not fullscreen
    std::optional<Point> position;  // likewise, as the desktop reports it; none where it does not say
    bool fullscreen = false;
    bool fullscreenToggled = false;  // by the user, during the run
};

// What to keep after the run: what the user changed in the window, and what
// they did not stays as it was kept, byte for byte: a size the run fell back
// from, a place brought onto the displays, and what the command line gave.
// A place the user moved the window to is kept in the terms it is placed in
// (inPlacedTerms), so that the next run opens it there.
KeptWindow keptAfterRun(const FrontendSettings& given, const KeptWindow& before, const WindowStart& start, const WindowPlaced& placed,
                        const WindowEnd& end);

}  // namespace front::window
