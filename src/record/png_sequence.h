// Numbered PNGs: one indexed picture per presented frame, named by the
// frame's number (from 1) in a pattern such as "frames/%05d.png".
#pragma once

#include "pc/frontend.h"
#include "record/record_target.h"

namespace record {

class PngSequenceRecorder : public pc::FrameSink {
public:
    // Throws std::runtime_error naming the numbered name when its folder
    // cannot take the files.
    PngSequenceRecorder(const std::string& file, SequencePattern pattern, int scale);

    void frameShown(const pc::Pc& pc) override;

private:
    SequencePattern pattern_;
    int scale_;
};

}  // namespace record
