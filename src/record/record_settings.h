// What the command line asks of the recordings.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/pace.h"

namespace record {

struct RecordSettings {
    std::string recordFile;                                 // --record; empty = none
    std::vector<std::pair<long, std::string>> screenshots;  // --screenshot N:FILE
    int pngScale = 1;                                       // --scale-png
    double framesPerSecond = host::VGA_REFRESH_RATE;        // the clock a GIF's delays and a video follow
};

}  // namespace record
