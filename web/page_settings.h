// The settings of the page's address (?press=477&fps=0 and so on), which
// every run of the page starts from; the page's recorder takes the same
// ones to play a run again.
#pragma once

#include <string_view>

#include "host/pace.h"
#include "pc/key_script.h"

namespace web {

struct PageSettings {
    pc::KeyScript keyScript;
    double framesPerSecond = host::VGA_REFRESH_RATE;
    long maxFrames = 0;  // 0: no bound
    bool frameLog = false;
};

// Applies one setting (press, pretype, break, max-frames, fps, log); false
// when the name is unknown or the value is not one.
bool applySetting(PageSettings& settings, std::string_view name, std::string_view value);

}  // namespace web
