// verluhe.scr: the program as a Windows screensaver. The system starts it
// with /s (full screen), /p HWND (the preview box) or /c (the settings); the
// first two play the show through the program's own command line, with the
// settings file the dialog writes.
#include <cstdio>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/saver_request.h"
#include "app/saver_settings.h"
#include "app/settings_file.h"
#include "app/windows/saver_dialog.h"
#include "host/shown_text.h"
#include "os/console.h"
#include "os/program_text.h"
#include "os/special_folders.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> given = os::programArguments(argc, argv);
    const std::vector<std::string> arguments(given.begin() + (given.empty() ? 0 : 1), given.end());
    const app::SaverRequest request = app::saverRequest(arguments);
    if (!request.problem.empty()) {
        os::prepareStandardStreams();
        std::fprintf(stderr, "verluhe: %s\n", host::shownText(request.problem).c_str());
        return 2;
    }
    // The settings the dialog kept in a file of its own before, carried into the settings file once.
    const os::UserFolders folders = os::userFolders();
    const std::string carried = app::carryOldSaverSettings(app::oldSaverSettingsFile(folders), app::settingsFile(folders));
    if (request.mode == app::SaverMode::Settings) return app::windows::showSaverDialog(request.window, carried);
    if (!carried.empty()) {
        os::prepareStandardStreams();
        std::fprintf(stderr, "verluhe: %s\n", carried.c_str());
    }

    std::vector<std::string> line = {given.empty() ? "verluhe.scr" : given.front()};
    const std::vector<std::string> program = app::saverCommandLine(request);
    line.insert(line.end(), program.begin(), program.end());
    return app::runProgram(line);
}
