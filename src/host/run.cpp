#include "host/run.h"

#include <exception>
#include <utility>

namespace host {

Run::Run(RunPlan plan)
    : plan_(std::move(plan)), pc_(std::make_unique<pc::Pc>()), unattendedKey_(plan_.waitingFormation, plan_.waitingFrames)
{}

void Run::report(const std::string& line) const
{
    if (plan_.report && !line.empty()) plan_.report(line);
}

int Run::portFailure(int exitCode, const std::exception& fault) const
{
    // After a first failure, a later one is most likely its echo (an output
    // closed for the frame log is closed for the closing text too): the
    // first says what went wrong.
    if (exitCode != EXIT_PORT_FAILURE) report(fault.what());
    return EXIT_PORT_FAILURE;
}

int Run::finishSinks(int exitCode)
{
    for (pc::FrameSink* sink : pc_->frameSinks) {
        try {
            sink->finish();
        } catch (const std::exception& fault) {
            exitCode = portFailure(exitCode, fault);
        }
    }
    return exitCode;
}

void Run::prepareRound(pc::Pc& pc, bool firstRound, long framesSoFar)
{
    pc.keyScript = plan_.keyScript;
    if (!firstRound) pc.keyScript.pretyped.clear();
    pc.maxFrames = plan_.maxFrames;
    pc.heap.capacity = plan_.heapCapacity;
    pc.frameNumber = framesSoFar;
    for (const auto& sink : sinks_) pc.frameSinks.push_back(sink.get());
    for (pc::FrameSink* sink : plan_.callerSinks) pc.frameSinks.push_back(sink);
    unattendedKey_.startRound(pc);
    pc.frameSinks.push_back(&unattendedKey_);
    pc.frontend = frontend_.get();
}

int Run::play()
{
    pc::forgetSignalsActedOn();
    try {
        if (plan_.makeFrontend) frontend_ = plan_.makeFrontend(controls_);
    } catch (const StartFault& fault) {
        report(fault.what());
        return fault.exitCode;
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

    int exitCode = 0;
    for (long round = 0, framesSoFar = 0;; ++round) {
        if (round > 0) pc_ = std::make_unique<pc::Pc>();
        prepareRound(*pc_, round == 0, framesSoFar);
        exitCode = pc::runProgram(*pc_, plan_.program);
        framesSoFar = pc_->frameNumber;
        // Only a round that ended by itself is followed by another.
        if (!plan_.loop || exitCode != 0 || controls_.quitRequested) break;
    }
    pc::Pc& pc = *pc_;
    exitCode = finishSinks(exitCode);
    if (frontend_) {
        try {
            frontend_->programEnded(pc, exitCode);
        } catch (const std::exception& fault) {
            exitCode = portFailure(exitCode, fault);
        }
    }
    report(pc.stopMessage);
    return exitCode;
}

}  // namespace host
