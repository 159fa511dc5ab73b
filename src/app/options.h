// The command line.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "front/frontend_settings.h"
#include "pc/key_script.h"
#include "record/record_settings.h"

namespace app {

enum class FrontendChoice { Automatic, Window, Terminal, Headless, Screensaver };

struct Options {
    FrontendChoice frontend = FrontendChoice::Automatic;
    pc::KeyScript keyScript;
    std::string frameLog;                  // --frame-log; empty = none
    long maxFrames = 0;                    // --max-frames; 0 = none (headless: the headless bound)
    bool loop = false;                     // --loop, or a screensaver
    std::optional<double> flickerSeconds;  // --flicker; unset: 15 s in a loop, else until a key
    front::FrontendSettings frontendSettings;
    record::RecordSettings recordSettings;
};

// What the process should do instead of running: an exit code, with the
// text already printed (help, version, or a one-line usage error).
struct EarlyExit {
    int exitCode = 0;
};

// `arguments`: the command line, the program's name first.
std::variant<Options, EarlyExit> parseOptions(const std::vector<std::string>& arguments);

}  // namespace app
