#include "app/run_plan.h"

#include <algorithm>
#include <cstdio>

#include "app/choose_frontend.h"
#include "host/rounding.h"
#include "host/shown_text.h"
#include "options/option_table.h"
#include "os/translation.h"
#include "record/frame_log.h"
#include "record/recorders.h"
#include "show/entry.h"
#include "show/show_script.h"

namespace app {

host::RunPlan planRun(const Options& options, std::size_t heapCapacity)
{
    const bool headless = options.frontend == FrontendChoice::Headless;
    host::RunPlan plan;
    plan.program = show::verluheProgram;
    plan.keyScript = options.keyScript;
    plan.maxFrames = options.maxFrames;
    if (plan.maxFrames == 0 && headless) plan.maxFrames = host::HEADLESS_FRAME_BOUND;
    plan.heapCapacity = heapCapacity;
    plan.loop = options.loop;
    if (options.loop || options.flickerSeconds) {
        // Counted in frames on the recordings' clock: the pace in force, or for an unpaced run the VGA's refresh.
        const double framesPerSecond = options.recordSettings.pace.recordingFramesPerSecond;
        // How long a loop lets the flicker run when not told: the registry's default.
        const double seconds =
            options.flickerSeconds.value_or(std::get<double>(options::defaultValue(options::option(options::OptionId::Flicker))));
        plan.waitingFormation = show::FLICKER_FORMATION;
        // Held below what a long can count: an absurdly long flicker simply never ends.
        plan.waitingFrames = std::max(1L, static_cast<long>(host::roundedToWhole(std::min(seconds * framesPerSecond, 1e15))));
    }
    plan.makeFrontend = [options](host::HostControls& controls) { return chooseFrontend(options, controls); };
    plan.makeSinks = [options] {
        // Every output is checked before any is begun, so that none is begun in vain.
        if (!options.frameLog.empty()) record::checkFrameLog(options.frameLog);
        std::vector<std::unique_ptr<pc::FrameSink>> sinks = record::makeRecorders(options.recordSettings);
        // Opened last, since opening empties it: a recording that cannot start leaves the old log as it was
        // (and a recording begun before a log that still cannot be opened is given up, having shown no frame).
        // It still comes first: a frame is logged before it is recorded.
        if (!options.frameLog.empty()) sinks.insert(sinks.begin(), std::make_unique<record::FrameLog>(options.frameLog));
        return sinks;
    };
    // A headless run given no key waits in the flicker until its bound: say so, and how to end it.
    const pc::KeyScript& keys = options.keyScript;
    const bool waitsForAKey = headless && options.maxFrames == 0 && !options.loop && !options.flickerSeconds && keys.pretyped.empty() &&
                              keys.presses.empty() && keys.breaks.empty();
    // The line of a run stopped at its bound, as the core (the page's too) says it, in English (pc/machine.cpp).
    const std::string bound = std::to_string(options.maxFrames ? options.maxFrames : host::HEADLESS_FRAME_BOUND);
    const std::string boundLine = "stopped after " + bound + " frames";
    plan.report = [waitsForAKey, bound, boundLine](const std::string& line) {
        std::string said = line;
        if (line == boundLine && waitsForAKey) {
            said = os::translated(
                "stopped after %s frames, the headless bound: without a key the show waits in the flicker; end it with "
                "a key (--press N) or in time (--flicker SECONDS)",
                {bound});
        } else if (line == boundLine) {
            said = os::translated("stopped after %s frames", {bound});
        }
        std::fprintf(stderr, "verluhe: %s\n", host::shownText(said).c_str());
    };
    return plan;
}

}  // namespace app
