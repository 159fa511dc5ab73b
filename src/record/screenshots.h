// Screenshots: frame N saved as an indexed PNG, for every --screenshot N:FILE.
// A screenshot whose frame never came fails the run when it ends (one line
// naming every such file); what was recorded stays.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pc/frontend.h"

namespace record {

class ScreenshotRecorder : public pc::FrameSink {
public:
    // Throws std::runtime_error naming the first file that cannot be written.
    ScreenshotRecorder(const std::vector<std::pair<long, std::string>>& screenshots, int scale);

    void frameShown(const pc::Pc& pc) override;
    // Throws std::runtime_error naming the screenshots whose frame never came.
    void finish() override;

private:
    std::multimap<long, std::string> waiting_;  // frame number -> file
    int scale_;
    long framesShown_ = 0;
};

}  // namespace record
