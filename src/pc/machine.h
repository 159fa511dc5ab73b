// The PC the show runs on: the VGA, the keyboard, the text screen, the heap,
// the exit-handler chain and program end. One Pc is one run of the program;
// nothing of a run lives outside it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/frontend.h"
#include "pc/heap.h"
#include "pc/key_script.h"
#include "pc/keyboard.h"
#include "pc/text_screen.h"
#include "pc/vga.h"

namespace pc {

// The diagnostic port the program announces its current formation on.
constexpr std::uint16_t DIAGNOSTIC_PORT = 0x80;

using ExitHandler = std::function<void()>;

// Thrown by program end to unwind to the caller of runProgram.
struct ProgramEnd {
    int exitCode = 0;
};

struct Pc {
    Vga vga;
    Keyboard keyboard;
    TextScreen textScreen;
    Heap heap;
    ExitHandler exitHandlerSlot;  // the single slot of the exit-handler chain

    Frontend* frontend = nullptr;
    std::vector<FrameSink*> frameSinks;
    KeyScript keyScript;
    long maxFrames = 0;  // 0: no bound

    long frameNumber = 0;     // frames presented so far
    int formation = 0;        // last value written to the diagnostic port
    std::string stopMessage;  // why a run was stopped from outside, for standard error
    int endingSignal = 0;     // the termination signal that ended the run; 0: none
};

// --- services the program calls -------------------------------------------

void setVideoMode(Pc& pc, std::uint8_t mode);
void writePort(Pc& pc, std::uint16_t port, std::uint8_t value);

// The adapter shows what is in display memory: one presented frame.
void displayRefresh(Pc& pc);

bool keyWaiting(Pc& pc);
std::uint8_t takeKey(Pc& pc);

void setTextColour(Pc& pc, int colour);
void writeText(Pc& pc, std::string_view text);
void endLine(Pc& pc);

// Runs the exit-handler chain, then ends the program with the exit code.
[[noreturn]] void endProgram(Pc& pc, int exitCode);

// Ends the program with "Runtime error NNN at LOCATION." after the chain has run.
[[noreturn]] void runtimeError(Pc& pc, int code, std::string_view location);

// Ends the run from outside the program (a frame bound, a signal, a fault of
// the host): the chain runs, nothing more is drawn, stopMessage says why.
[[noreturn]] void stopRun(Pc& pc, int exitCode, std::string message);

// --- the host side ---------------------------------------------------------

// Runs one program on a fresh PC and returns its exit code. The pretyped keys
// of the key script are in the buffer before the program starts.
int runProgram(Pc& pc, void (*program)(Pc&));

// Host signals noted by the process's signal handlers, acted on by the PC at
// its next frame or keyboard access: an interrupt is a Ctrl-Break, a
// termination ends the run at once.
void noteInterruptSignal();
void noteTerminationSignal(int signalNumber);
void clearHostSignals();
// Whether a signal ends the run: one noted that the PC has not yet acted
// on, or one it has acted on, whose run is ending (a wait between frames or
// in a pause gives way to it).
bool hostSignalNoted();
// Whether a signal asks what the run is finishing (a video's encoder) to
// hurry. The signal that ends the run lets it finish; while the run plays,
// a further one hurries it, and once the run is over, any signal that the
// PC did not act on (it came after the run had ended by itself).
bool hurryAskedWhilePlaying();
bool hurryAskedAfterTheEnd();
// A new run starts: what an earlier run acted on is over.
void forgetSignalsActedOn();

}  // namespace pc
