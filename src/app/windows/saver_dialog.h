// The screensaver's settings dialog (/c): pace, flicker seconds, whole
// multiples, square pixels and the monitor's look, saved per user in the
// settings file that every run reads, /s and /p too (app/saver_settings.h).
#pragma once

#include <string>

namespace app::windows {

// Shows the dialog, owned by the window `owner` (0: none) until it is
// closed, with `problem` (a settings file that could not be read, say)
// shown in it; 0 when it was closed, 1 when the settings could not be saved.
int showSaverDialog(unsigned long long owner, const std::string& problem);

}  // namespace app::windows
