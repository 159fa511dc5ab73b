// verluhe: reads the command line, builds the front-end and the recordings,
// runs the program on a fresh PC and returns its exit code.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/choose_frontend.h"
#include "app/options.h"
#include "app/signals.h"
#include "front/frame_log.h"
#include "pc/machine.h"
#include "record/recorders.h"
#include "show/entry.h"

namespace {

constexpr int EXIT_PORT_FAILURE = 1;

// VERLUHE_HEAP_BYTES lowers the PC's free memory, to provoke the out-of-memory stop.
bool applyHeapSetting(pc::Pc& pc)
{
    const char* setting = std::getenv("VERLUHE_HEAP_BYTES");
    if (!setting || !*setting) return true;
    char* end = nullptr;
    const unsigned long long bytes = std::strtoull(setting, &end, 10);
    if (*end != '\0' || setting[0] == '-') {
        std::fprintf(stderr, "verluhe: VERLUHE_HEAP_BYTES: '%s' is not a number of bytes\n", setting);
        return false;
    }
    pc.heap.capacity = static_cast<std::size_t>(bytes);
    return true;
}

// Finishes every recording; a failure is reported and turns the exit code into 1.
int finishSinks(const std::vector<pc::FrameSink*>& sinks, int exitCode)
{
    for (pc::FrameSink* sink : sinks) {
        try {
            sink->finish();
        } catch (const std::exception& fault) {
            std::fprintf(stderr, "verluhe: %s\n", fault.what());
            exitCode = EXIT_PORT_FAILURE;
        }
    }
    return exitCode;
}

}  // namespace

int main(int argc, char** argv)
{
    auto parsed = app::parseOptions(argc, argv);
    if (const auto* early = std::get_if<app::EarlyExit>(&parsed)) return early->exitCode;
    const app::Options& options = std::get<app::Options>(parsed);

    pc::Pc pc;
    if (!applyHeapSetting(pc)) return 2;
    pc.keyScript = options.keyScript;
    pc.maxFrames = options.maxFrames;
    if (pc.maxFrames == 0 && options.frontend == app::FrontendChoice::Headless) pc.maxFrames = app::HEADLESS_FRAME_BOUND;

    // Every output is opened before the show starts, so that one that cannot
    // be written is known before anything is drawn.
    std::unique_ptr<front::FrameLog> frameLog;
    std::vector<std::unique_ptr<pc::FrameSink>> recorders;
    std::unique_ptr<pc::Frontend> frontend;
    try {
        if (!options.frameLog.empty()) frameLog = std::make_unique<front::FrameLog>(options.frameLog);
        front::RecordSettings recordSettings = options.recordSettings;
        recordSettings.framesPerSecond = options.framesPerSecond.value_or(front::VGA_REFRESH_RATE);
        recorders = record::makeRecorders(recordSettings);
        frontend = app::chooseFrontend(options);
    } catch (const std::exception& fault) {
        std::fprintf(stderr, "verluhe: %s\n", fault.what());
        return EXIT_PORT_FAILURE;
    }
    if (frameLog) pc.frameSinks.push_back(frameLog.get());
    for (const auto& recorder : recorders) pc.frameSinks.push_back(recorder.get());
    pc.frontend = frontend.get();

    app::installSignalHandlers();
    int exitCode = pc::runProgram(pc, verluheProgram);
    exitCode = finishSinks(pc.frameSinks, exitCode);
    try {
        frontend->programEnded(pc, exitCode);
    } catch (const std::exception& fault) {
        std::fprintf(stderr, "verluhe: %s\n", fault.what());
        exitCode = EXIT_PORT_FAILURE;
    }
    if (!pc.stopMessage.empty()) std::fprintf(stderr, "verluhe: %s\n", pc.stopMessage.c_str());
    return exitCode;
}
