// The Windows screensaver protocol, as the system starts a .scr: "/s" (or
// "-s", "/S") to play full screen, "/p HWND" (or "/p:HWND") to play in the
// preview box of the Screen Saver Settings dialog, "/c" (or "/c:HWND") or
// nothing at all for the settings. The program's own options may follow,
// or stand alone (then it plays as the program would), so that a test can
// give the screensaver a frame log.
#pragma once

#include <string>
#include <vector>

namespace app {

enum class SaverMode { Settings, FullScreen, Preview, Program };

struct SaverRequest {
    SaverMode mode = SaverMode::Settings;
    unsigned long long window = 0;     // Preview: the preview box; Settings: the dialog's owner, 0 = none
    std::vector<std::string> options;  // the program's own options that followed
    std::string problem;               // non-empty: what was wrong, in one line
};

SaverRequest saverRequest(const std::vector<std::string>& arguments);

// The program's command line for a request that plays: the protocol's mode
// as the program's screensaver options (--root: the whole screen;
// --window-id: the preview box), then the options given. The settings are
// the settings file's, which the program reads.
std::vector<std::string> saverCommandLine(const SaverRequest& request);

}  // namespace app
