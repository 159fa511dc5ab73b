#include "pc/machine.h"

#include <atomic>
#include <exception>
#include <stdexcept>

namespace pc {

namespace {

std::atomic<bool> interruptNoted{false};
std::atomic<int> terminationNoted{0};
std::atomic<bool> signalActedOn{false};
std::atomic<int> signalsNoted{0};  // since the run began, acted on or not

// Runs the chain: the handler in the slot is taken out and called until the
// slot stays empty.
void runExitChain(Pc& pc)
{
    while (pc.exitHandlerSlot) {
        ExitHandler handler = std::move(pc.exitHandlerSlot);
        pc.exitHandlerSlot = nullptr;
        handler();
    }
}

void takeTermination(Pc& pc)
{
    if (const int signalNumber = terminationNoted.exchange(0)) {
        signalActedOn = true;
        pc.endingSignal = signalNumber;
        stopRun(pc, 128 + signalNumber, "terminated by signal " + std::to_string(signalNumber));
    }
}

// A fault of a front-end or a sink ends the run with exit code 1, after the
// chain has run, so that nothing refers to the program's state any more.
// A termination noted by then ends it instead: the fault followed from it
// (a screensaver daemon stops its program, then takes its window away).
template <typename Action>
void guarded(Pc& pc, Action action)
{
    try {
        action();
    } catch (const ProgramEnd&) {
        throw;
    } catch (const std::exception& fault) {
        takeTermination(pc);
        stopRun(pc, 1, fault.what());
    }
}

void takeHostSignals(Pc& pc)
{
    takeTermination(pc);
    if (interruptNoted.exchange(false)) {
        signalActedOn = true;
        pressBreak(pc.keyboard);
    }
}

void pollKeyboard(Pc& pc)
{
    if (pc.frontend) guarded(pc, [&] { pc.frontend->pollInput(pc); });
    takeHostSignals(pc);
}

void writeRaw(Pc& pc, std::string_view text) { putText(pc.textScreen, text); }

// The console's answer to a break request: keys gone, "^C", program end.
void actOnBreak(Pc& pc)
{
    if (!pc.keyboard.breakRequested) return;
    pc.keyboard.breakRequested = false;
    discardAllKeys(pc.keyboard);
    writeRaw(pc, "^C");
    newLine(pc.textScreen);
    endProgram(pc, 255);
}

void applyKeyScript(Pc& pc)
{
    const auto [first, last] = pc.keyScript.presses.equal_range(pc.frameNumber);
    for (auto press = first; press != last; ++press) pressKey(pc.keyboard, press->second);
    if (pc.keyScript.breaks.count(pc.frameNumber)) pressBreak(pc.keyboard);
}

}  // namespace

void setVideoMode(Pc& pc, std::uint8_t mode)
{
    switchMode(pc.vga, mode);
    if (mode == MODE_TEXT) clearTextScreen(pc.textScreen);
    if (pc.frontend) guarded(pc, [&] { pc.frontend->modeChanged(pc); });
}

void writePort(Pc& pc, std::uint16_t port, std::uint8_t value)
{
    switch (port) {
    case DAC_WRITE_INDEX_PORT: writeDacIndex(pc.vga, value); break;
    case DAC_DATA_PORT: writeDacData(pc.vga, value); break;
    case DIAGNOSTIC_PORT: pc.formation = value; break;
    default: break;  // nothing else is attached
    }
}

void displayRefresh(Pc& pc)
{
    ++pc.frameNumber;
    guarded(pc, [&] {
        for (FrameSink* sink : pc.frameSinks) sink->frameShown(pc);
        if (pc.frontend) pc.frontend->frameShown(pc);
    });
    applyKeyScript(pc);
    takeHostSignals(pc);
    if (pc.maxFrames > 0 && pc.frameNumber >= pc.maxFrames) {
        stopRun(pc, 3, "stopped after " + std::to_string(pc.frameNumber) + " frames");
    }
}

bool keyWaiting(Pc& pc)
{
    pollKeyboard(pc);
    return codeWaiting(pc.keyboard);
}

std::uint8_t takeKey(Pc& pc)
{
    pollKeyboard(pc);
    while (!codeWaiting(pc.keyboard)) {
        bool more = false;
        if (pc.frontend) guarded(pc, [&] { more = pc.frontend->waitForInput(pc); });
        if (!more) stopRun(pc, 1, "the program waits for a key that no one can press");
        pollKeyboard(pc);
    }
    actOnBreak(pc);
    return removeCode(pc.keyboard);
}

void setTextColour(Pc& pc, int colour)
{
    const std::uint8_t background = pc.textScreen.attribute & 0xF0;
    pc.textScreen.attribute = static_cast<std::uint8_t>(background | (colour & 0x0F));
}

void writeText(Pc& pc, std::string_view text)
{
    pollKeyboard(pc);
    actOnBreak(pc);
    writeRaw(pc, text);
}

void endLine(Pc& pc)
{
    pollKeyboard(pc);
    actOnBreak(pc);
    newLine(pc.textScreen);
}

void endProgram(Pc& pc, int exitCode)
{
    runExitChain(pc);
    throw ProgramEnd{exitCode};
}

void runtimeError(Pc& pc, int code, std::string_view location)
{
    runExitChain(pc);
    std::string line = "Runtime error ";
    line += std::to_string(code / 100 % 10) + std::to_string(code / 10 % 10) + std::to_string(code % 10);
    line += " at ";
    line += location;
    line += ".";
    writeRaw(pc, line);
    newLine(pc.textScreen);
    throw ProgramEnd{code};
}

void stopRun(Pc& pc, int exitCode, std::string message)
{
    pc.stopMessage = std::move(message);
    runExitChain(pc);
    throw ProgramEnd{exitCode};
}

int runProgram(Pc& pc, void (*program)(Pc&))
{
    // Text written later keeps the background found at the cursor now.
    const std::uint8_t background = cellAt(pc.textScreen, pc.textScreen.cursorRow, pc.textScreen.cursorColumn).attribute & 0xF0;
    pc.textScreen.attribute = static_cast<std::uint8_t>(background | (pc.textScreen.attribute & 0x0F));
    for (const Key& key : pc.keyScript.pretyped) pressKey(pc.keyboard, key);
    try {
        program(pc);
        endProgram(pc, 0);  // a program that returns ends normally
    } catch (const ProgramEnd& end) {
        return end.exitCode;
    }
}

void noteInterruptSignal()
{
    interruptNoted = true;
    ++signalsNoted;
}

void noteTerminationSignal(int signalNumber)
{
    terminationNoted = signalNumber;
    ++signalsNoted;
}

bool hostSignalNoted() { return interruptNoted || terminationNoted != 0 || signalActedOn; }
bool hurryAskedWhilePlaying() { return signalsNoted > 1; }
bool hurryAskedAfterTheEnd() { return signalsNoted > (signalActedOn ? 1 : 0); }

void forgetSignalsActedOn()
{
    signalActedOn = false;
    // One noted before the run began and not yet acted on is the one this run ends on.
    signalsNoted = interruptNoted || terminationNoted != 0 ? 1 : 0;
}

void clearHostSignals()
{
    interruptNoted = false;
    terminationNoted = 0;
    signalActedOn = false;
    signalsNoted = 0;
}

}  // namespace pc
