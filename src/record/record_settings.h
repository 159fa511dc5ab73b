// What the command line asks of the recordings.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/pace.h"
#include "record/record_target.h"

namespace record {

// How long ffmpeg may go without taking any of a frame before it is deemed
// hung, unless VERLUHE_FFMPEG_STALL_SECONDS says otherwise.
constexpr double DEFAULT_STALL_SECONDS = 10;

struct RecordSettings {
    std::string recordFile;                                 // --record; empty = none
    RecordTarget recordTarget;                              // what recordFile records, read from its name once
    std::vector<std::pair<long, std::string>> screenshots;  // --screenshot N:FILE
    int pngScale = 1;                                       // --scale-png
    host::RunPace pace;                                     // a GIF's delays and a video follow its recordingFramesPerSecond
    double stallSeconds = DEFAULT_STALL_SECONDS;            // how long ffmpeg may take no frame before it is deemed hung
};

}  // namespace record
