// Runs the whole program in-process on a fresh PC and keeps what a test
// wants to look at: every frame's formation and picture hash, the exit code,
// the text screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/run.h"
#include "pc/machine.h"
#include "record/frame_log.h"
#include "show/entry.h"

struct FrameRecord {
    long frameNumber = 0;
    int formation = 0;
    std::string hash;  // empty unless hashes were asked for
};

struct ShowRun {
    int exitCode = 0;
    std::vector<FrameRecord> frames;
    pc::TextScreen textScreen;
    std::string stopMessage;
    std::size_t heapUsedAtEnd = 0;
    bool exitSlotEmptyAtEnd = false;
    bool keyWaitingAtEnd = false;
    std::uint8_t videoModeAtEnd = 0;

    long framesOf(int formation) const
    {
        long count = 0;
        for (const FrameRecord& frame : frames) count += frame.formation == formation;
        return count;
    }

    // The frame log's lines, "N FORMATION SHA256".
    std::vector<std::string> logLines() const
    {
        std::vector<std::string> lines;
        for (const FrameRecord& f : frames)
            lines.push_back(std::to_string(f.frameNumber) + " " + std::to_string(f.formation) + " " + f.hash);
        return lines;
    }
};

// Called after every presented frame, with the PC as it stands.
using FrameProbe = std::function<void(const pc::Pc&)>;

class RecordingSink : public pc::FrameSink {
public:
    RecordingSink(ShowRun& run, bool hashes, FrameProbe probe) : run_(run), hashes_(hashes), probe_(std::move(probe)) {}
    void frameShown(const pc::Pc& pc) override
    {
        run_.frames.push_back({pc.frameNumber, pc.formation, hashes_ ? record::pictureHash(pc.vga) : std::string()});
        if (probe_) probe_(pc);
    }

private:
    ShowRun& run_;
    bool hashes_;
    FrameProbe probe_;
};

struct RunSetup {
    pc::KeyScript keyScript;
    long maxFrames = 20000;
    std::size_t heapCapacity = pc::DEFAULT_HEAP_CAPACITY;
    bool hashes = false;
    FrameProbe probe;
    bool loop = false;
    long flickerFrames = 0;  // the host presses space after this many flicker frames; 0: never
};

// The show again and again, the host ending the flicker after flickerFrames.
inline RunSetup looped(RunSetup setup, long flickerFrames)
{
    setup.loop = true;
    setup.flickerFrames = flickerFrames;
    return setup;
}

inline RunSetup pressedAfter(long frame, pc::Key key = pc::characterKey(32))
{
    RunSetup setup;
    setup.keyScript.presses.emplace(frame, key);
    return setup;
}

inline RunSetup bounded(long maxFrames)
{
    RunSetup setup;
    setup.maxFrames = maxFrames;
    return setup;
}

inline RunSetup hashed(RunSetup setup)
{
    setup.hashes = true;
    return setup;
}

inline RunSetup withHeap(RunSetup setup, std::size_t capacity)
{
    setup.heapCapacity = capacity;
    return setup;
}

// Plays the show through the program's own run, with no front-end.
inline ShowRun runShow(const RunSetup& setup)
{
    ShowRun run;
    RecordingSink sink(run, setup.hashes, setup.probe);
    host::RunPlan plan;
    plan.program = show::verluheProgram;
    plan.keyScript = setup.keyScript;
    plan.maxFrames = setup.maxFrames;
    plan.heapCapacity = setup.heapCapacity;
    plan.loop = setup.loop;
    plan.waitingFormation = 13;
    plan.waitingFrames = setup.flickerFrames;
    plan.callerSinks.push_back(&sink);
    host::Run played(plan);
    run.exitCode = played.play();
    const pc::Pc& machine = played.pc();
    run.textScreen = machine.textScreen;
    run.stopMessage = machine.stopMessage;
    run.heapUsedAtEnd = machine.heap.used;
    run.exitSlotEmptyAtEnd = !machine.exitHandlerSlot;
    run.keyWaitingAtEnd = pc::codeWaiting(machine.keyboard);
    run.videoModeAtEnd = machine.vga.mode;
    return run;
}

inline pc::KeyScript pressAfter(long frame, pc::Key key = pc::characterKey(32))
{
    pc::KeyScript script;
    script.presses.emplace(frame, key);
    return script;
}
