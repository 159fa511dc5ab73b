// One run of the program: a fresh PC, its front-end and its frame sinks
// (the frame log, the recordings), built in the safe order and taken down
// however the run ends. The command line, the page and the tests all run
// the show through it.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/host_controls.h"
#include "host/unattended_key.h"
#include "pc/machine.h"

namespace host {

using FrontendFactory = std::function<std::unique_ptr<pc::Frontend>(HostControls&)>;
using SinkFactory = std::function<std::vector<std::unique_ptr<pc::FrameSink>>()>;

struct RunPlan {
    void (*program)(pc::Pc&) = nullptr;
    pc::KeyScript keyScript;
    long maxFrames = 0;  // 0: no bound
    std::size_t heapCapacity = pc::DEFAULT_HEAP_CAPACITY;
    // Either may be empty: no front-end (the frames go only to the sinks), no sinks.
    FrontendFactory makeFrontend;
    SinkFactory makeSinks;
    // Sinks the caller owns and keeps, after those the plan makes.
    std::vector<pc::FrameSink*> callerSinks;
    // Again and again: when the program ends, a fresh PC plays it again, the
    // frame numbers counting on over the whole run (the key script's frames
    // too; pretyped keys wait only at the start), until a break, the frame
    // bound, a signal, a quit or a failure ends it. The front-end and the
    // sinks stay; the front-end shows the end once, when the run ends.
    bool loop = false;
    // Once a round has shown waitingFrames frames of the formation
    // waitingFormation without a key, the host presses space. 0: never.
    int waitingFormation = 0;
    long waitingFrames = 0;
    // Where the run's one-line faults go (a front-end that cannot start, a
    // file that cannot be written, why a run was stopped). Default: nowhere.
    std::function<void(const std::string&)> report;
};

// The exit code of a run that failed in the port itself.
constexpr int EXIT_PORT_FAILURE = 1;
// The exit code of a run whose front-end is not installed, or is a module
// this program cannot use.
constexpr int EXIT_FRONTEND_MISSING = 4;

// A fault that ends a run before it starts, with an exit code of its own.
struct StartFault : std::runtime_error {
    StartFault(const std::string& line, int code) : std::runtime_error(line), exitCode(code) {}
    int exitCode;
};

class Run {
public:
    explicit Run(RunPlan plan);

    // Builds the front-end, then the sinks (so that a front-end that cannot
    // start touches no file), runs the program, finishes every sink and lets
    // the front-end show the end. Returns the exit code; a failure of the
    // port is reported in one line and gives EXIT_PORT_FAILURE.
    int play();

    // The PC as the run left it.
    const pc::Pc& pc() const { return *pc_; }
    HostControls& controls() { return controls_; }

private:
    void report(const std::string& line) const;
    int finishSinks(int exitCode);
    // Readies the next round's PC: the run's frames so far, the script, the bound.
    void prepareRound(pc::Pc& pc, bool firstRound, long framesSoFar);
    int portFailure(int exitCode, const std::exception& fault) const;

    RunPlan plan_;
    std::unique_ptr<pc::Pc> pc_;
    HostControls controls_;
    std::unique_ptr<pc::Frontend> frontend_;
    std::vector<std::unique_ptr<pc::FrameSink>> sinks_;
    UnattendedKey unattendedKey_;
};

}  // namespace host
