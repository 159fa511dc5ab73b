// What the command line asks of the front-ends and recorders.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "front/pacer.h"

namespace front {

struct FrontendSettings {
    double framesPerSecond = VGA_REFRESH_RATE;  // 0: unpaced
    int scale = 0;             // window: N x (320 x 240); 0 = fit the screen
    bool fullscreen = false;
    bool integerScale = false;  // whole multiples only
    bool noAspect = false;      // square pixels
    unsigned long targetWindow = 0;  // screensaver: the X window to draw into; 0 = the root window
};

struct RecordSettings {
    std::string recordFile;                            // --record; empty = none
    std::vector<std::pair<long, std::string>> screenshots;  // --screenshot N:FILE
    int pngScale = 1;                                  // --scale-png
    double framesPerSecond = VGA_REFRESH_RATE;         // pace of a video
};

}  // namespace front
