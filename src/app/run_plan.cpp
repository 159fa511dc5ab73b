#include "app/run_plan.h"

#include <cstdio>

#include "app/choose_frontend.h"
#include "record/frame_log.h"
#include "record/recorders.h"
#include "show/entry.h"

namespace app {

host::RunPlan planRun(const Options& options, std::size_t heapCapacity)
{
    const bool headless = options.frontend == FrontendChoice::Headless;
    host::RunPlan plan;
    plan.program = verluheProgram;
    plan.keyScript = options.keyScript;
    plan.maxFrames = options.maxFrames;
    if (plan.maxFrames == 0 && headless) plan.maxFrames = host::HEADLESS_FRAME_BOUND;
    plan.heapCapacity = heapCapacity;
    plan.makeFrontend = [options](host::HostControls& controls) { return chooseFrontend(options, controls); };
    plan.makeSinks = [options] {
        record::RecordSettings settings = options.recordSettings;
        settings.framesPerSecond = host::recordingPace(host::runPace(options.framesPerSecond, false));
        std::vector<std::unique_ptr<pc::FrameSink>> sinks = record::makeRecorders(settings);
        // Opened last, since opening empties it: a recording that cannot start leaves the old log as it was.
        // It still comes first: a frame is logged before it is recorded.
        if (!options.frameLog.empty()) sinks.insert(sinks.begin(), std::make_unique<record::FrameLog>(options.frameLog));
        return sinks;
    };
    plan.report = [](const std::string& line) { std::fprintf(stderr, "verluhe: %s\n", line.c_str()); };
    return plan;
}

}  // namespace app
