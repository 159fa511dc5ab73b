// What shows the PC to a person or a file. A front-end is told when the
// video mode changes and when a finished frame is in display memory; it
// delivers keys and break requests into the keyboard buffer and decides the
// pace. Frame sinks (the frame log, recorders) ride along with any front-end.
#pragma once

namespace pc {

struct Pc;

class Frontend {
public:
    virtual ~Frontend() = default;

    // The BIOS mode switch has just happened (pc.vga.mode tells which).
    virtual void modeChanged(Pc& pc) { (void)pc; }

    // A finished frame is in display memory: show it, keep the pace, and take
    // the user's input. May throw std::runtime_error for a fault it cannot
    // handle (a lost display); the run then ends with exit code 1.
    virtual void frameShown(Pc& pc) = 0;

    // The program asks the keyboard: deliver whatever the user typed. Never waits.
    virtual void pollInput(Pc& pc) { (void)pc; }

    // The program waits for a key that is not there: block until input may
    // have arrived. Returns false when no input can ever arrive.
    virtual bool waitForInput(Pc& pc)
    {
        (void)pc;
        return false;
    }

    // The program has ended (the exit-handler chain has run): give back the
    // screen and terminal, then show the text the program wrote.
    virtual void programEnded(Pc& pc, int exitCode) = 0;
};

class FrameSink {
public:
    virtual ~FrameSink() = default;
    // Frame pc.frameNumber (from 1) of formation pc.formation is in display memory.
    virtual void frameShown(const Pc& pc) = 0;
    // The run has ended, however it ended: leave a complete file behind.
    virtual void finish() {}
};

}  // namespace pc
