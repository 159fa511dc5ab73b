// What the command line asks of the front-ends.
#pragma once

#include <string>

#include "host/pace.h"

namespace front {

struct FrontendSettings {
    host::RunPace pace;  // the front-end keeps its framesPerSecond
    int scale = 0;       // window: N x (320 x 240); 0 = fit the screen
    bool fullscreen = false;
    bool integerScale = false;       // whole multiples only
    bool noAspect = false;           // square pixels
    bool crt = false;                // window: the look of a VGA monitor (scanlines, glow)
    std::string keptWindowFile;      // window: where its size and place are kept between runs; empty: not kept
    unsigned long targetWindow = 0;  // screensaver: the X window to draw into; 0 = the root window
    int screenshotScale = 2;         // the screenshot key's PNGs: K x 320 x 240
    // Standard output carries an output (the frame log, a recording): the
    // closing lines go to standard error, and the terminal draws nowhere.
    bool standardOutputTaken = false;
};

}  // namespace front
