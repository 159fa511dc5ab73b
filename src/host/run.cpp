#include "host/run.h"

#include <exception>
#include <utility>

namespace host {

Run::Run(RunPlan plan) : plan_(std::move(plan)), pc_(std::make_unique<pc::Pc>()) {}

void Run::report(const std::string& line) const
{
    if (plan_.report && !line.empty()) plan_.report(line);
}

int Run::finishSinks(int exitCode)
{
    for (pc::FrameSink* sink : pc_->frameSinks) {
        try {
            sink->finish();
        } catch (const std::exception& fault) {
            report(fault.what());
            exitCode = EXIT_PORT_FAILURE;
        }
    }
    return exitCode;
}

int Run::play()
{
    pc::Pc& pc = *pc_;
    pc.keyScript = plan_.keyScript;
    pc.maxFrames = plan_.maxFrames;
    pc.heap.capacity = plan_.heapCapacity;

    try {
        if (plan_.makeFrontend) frontend_ = plan_.makeFrontend(controls_);
    } catch (const std::exception& fault) {
        report(fault.what());
        return EXIT_PORT_FAILURE;
    }
    try {
        if (plan_.makeSinks) sinks_ = plan_.makeSinks();
    } catch (const std::exception& fault) {
        frontend_.reset();  // gives the screen and terminal back; nothing was shown
        report(fault.what());
        return EXIT_PORT_FAILURE;
    }
    for (const auto& sink : sinks_) pc.frameSinks.push_back(sink.get());
    for (pc::FrameSink* sink : plan_.callerSinks) pc.frameSinks.push_back(sink);
    pc.frontend = frontend_.get();

    int exitCode = pc::runProgram(pc, plan_.program);
    exitCode = finishSinks(exitCode);
    if (frontend_) {
        try {
            frontend_->programEnded(pc, exitCode);
        } catch (const std::exception& fault) {
            report(fault.what());
            exitCode = EXIT_PORT_FAILURE;
        }
    }
    report(pc.stopMessage);
    return exitCode;
}

}  // namespace host
