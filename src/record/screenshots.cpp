/*
 * Keeps the requested files in a multimap keyed by frame number: the constructor fills it,
 * frameShown() takes out and writes those whose frame has come, and finish() reports whatever is
 * left.
 */
#include "record/screenshots.h"

#include <cstdio>
#include <stdexcept>

#include "host/shown_text.h"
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
    // The names are copied out and their entries erased before the first write, so if writePng()
    // throws, finish() does not also report this frame's files as never reached.
    for (auto shot = first; shot != last; ++shot) due.push_back(shot->second);
    waiting_.erase(first, last);
    for (const std::string& file : due) writePng(file, pc.vga, scale_);
}

void ScreenshotRecorder::finish()
{
    if (waiting_.empty()) return;
    std::string names;
    for (const auto& [frame, file] : waiting_) {
        names += (names.empty() ? "" : ", ") + file + " (frame " + std::to_string(frame) + ")";
    }
    const std::string line = std::string(waiting_.size() > 1 ? "screenshots " : "screenshot ") + names +
                             " not written: the run ended after " + std::to_string(framesShown_) + " frames";
    // Cleared ahead of both ways out, so a second finish() returns at once instead of reporting
    // the same files again.
    waiting_.clear();
    // A run that a signal ends keeps the signal's ending; it is said all the same.
    if (pc::hostSignalNoted()) {
        std::fprintf(stderr, "verluhe: %s\n", host::shownText(line).c_str());
        return;
    }
    throw std::runtime_error(line);
}

}  // namespace record
