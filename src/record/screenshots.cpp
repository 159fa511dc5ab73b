#include "record/screenshots.h"

#include <cstdio>

#include "pc/machine.h"
#include "record/output_file.h"
#include "record/png_writer.h"

namespace record {

ScreenshotRecorder::ScreenshotRecorder(const std::vector<std::pair<long, std::string>>& screenshots, int scale) : scale_(scale)
{
    for (const auto& [frame, file] : screenshots) {
        checkWritable(file, "PNG");
        waiting_.emplace(frame, file);
    }
}

void ScreenshotRecorder::frameShown(const pc::Pc& pc)
{
    framesShown_ = pc.frameNumber;
    const auto [first, last] = waiting_.equal_range(pc.frameNumber);
    std::vector<std::string> due;
    for (auto shot = first; shot != last; ++shot) due.push_back(shot->second);
    waiting_.erase(first, last);
    for (const std::string& file : due) writePng(file, pc.vga, scale_);
}

void ScreenshotRecorder::finish()
{
    for (const auto& [frame, file] : waiting_) {
        std::fprintf(stderr, "verluhe: screenshot %s not written: the run ended after %ld frames, before frame %ld\n", file.c_str(),
                     framesShown_, frame);
    }
    waiting_.clear();
}

}  // namespace record
