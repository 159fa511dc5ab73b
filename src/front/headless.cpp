/*
 * Counts and paces frames as they are shown, then reports the counts and the program's text when
 * it ends.
 */
#include "front/headless.h"

#include <cstdio>

#include "front/frontends.h"
#include "host/closing_text.h"
#include "pc/machine.h"

namespace front {

void HeadlessFrontend::frameShown(pc::Pc& pc)
{
    // A formation's count starts at 0 on its first frame, so one that was never shown gets no line
    // at the end.
    ++framesPerFormation_[pc.formation];
    pacer_.waitForNextFrame(pc.keyboard.breakRequested);
}

void HeadlessFrontend::programEnded(pc::Pc& pc, int /*exitCode*/)
{
    for (const auto& [formation, frames] : framesPerFormation_) {
        std::fprintf(stderr, "formation %d: %ld frames\n", formation, frames);
    }
    std::fflush(stderr);
    host::printTranscript(closingLines_, pc.textScreen, false);
}

std::unique_ptr<pc::Frontend> makeHeadlessFrontend(const FrontendSettings& settings)
{
    // Headless runs are unpaced unless a pace was asked for.
    return std::make_unique<HeadlessFrontend>(settings.pace.framesPerSecond, settings.standardOutputTaken);
}

}  // namespace front
