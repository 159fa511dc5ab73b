// Recordings that ride along with any front-end: an animated GIF, numbered
// PNGs, a video, single screenshots.
#pragma once

#include <memory>
#include <vector>

#include "pc/frontend.h"
#include "record/record_settings.h"

namespace record {

// Opens every recording the settings ask for. Throws std::runtime_error with
// a one-line reason naming the file when one cannot be written.
std::vector<std::unique_ptr<pc::FrameSink>> makeRecorders(const RecordSettings& settings);

}  // namespace record
