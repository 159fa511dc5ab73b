// The window a screensaver is told to draw into, as a command line or a
// daemon's environment names it: decimal, or 0x and hex as xwininfo and
// the screensaver daemons write it (on Windows, the preview box's handle).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// The id the text names, or nothing when it names no window: not a whole
// number in decimal or 0x-hex, 0 (no window), or wider than this system's
// ids (os/desktop.h; a larger X id would reach the server cut to its low
// bits: another window).
std::optional<unsigned long> parseWindowId(std::string_view text);

// A value from outside, quoted for a one-line message: what a terminal
// would act on as \xNN (host/shown_text.h), and cut short when it is
// longer than any id.
std::string quotedWindowId(std::string_view text);

}  // namespace app
