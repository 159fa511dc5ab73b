// The screensaver's settings dialog (/c): pace, flicker seconds, whole
// multiples, square pixels and the monitor's look, saved per user in the
// file that /s and /p read (app/saver_settings.h).
#pragma once

namespace app::windows {

// Shows the dialog, owned by the window `owner` (0: none) until it is
// closed; 0 when it was closed, 1 when the settings could not be saved.
int showSaverDialog(unsigned long long owner);

}  // namespace app::windows
