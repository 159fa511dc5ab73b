#include "front/terminal/terminal_frontend.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "front/frontends.h"
#include "front/terminal/cell_encoder.h"
#include "host/closing_text.h"
#include "pc/machine.h"

namespace front::terminal {

namespace {

// An Esc that nothing follows within this time is the Esc key.
constexpr auto ESCAPE_WAIT = std::chrono::milliseconds(50);
// How long one wait for input may sleep.
constexpr int WAIT_SLICE_MS = 50;

constexpr const char* CLEAR_SCREEN = "\x1b[0m\x1b[2J";
constexpr const char* TOO_SMALL_NOTE = "\x1b[0m\x1b[2J\x1b[Hterminal too small";
constexpr const char* TOO_LARGE_NOTE = "\x1b[0m\x1b[2J\x1b[Hterminal too large";

}  // namespace

TerminalFrontend::TerminalFrontend(double framesPerSecond, host::HostControls& controls)
    : controls_(controls), depth_(port_.depth()), pacer_(framesPerSecond)
{}

void TerminalFrontend::throwIfLost() const
{
    if (!lost_.empty()) throw std::runtime_error(lost_);
}

void TerminalFrontend::draw(const pc::Vga& vga)
{
    output_.clear();
    const TerminalSize size = port_.size();
    if (size != size_) {
        // Resized: fit the picture afresh and draw all of it.
        size_ = size;
        const auto fit = fitPicture(size);
        fits_ = fit.has_value();
        if (fit) fit_ = *fit;
        shown_.clear();
        output_ += fits_ ? CLEAR_SCREEN : tooLargeForPicture(size) ? TOO_LARGE_NOTE : TOO_SMALL_NOTE;
    }
    if (fits_ && vga.mode == pc::MODE_GRAPHICS) {
        samplePicture(vga, fit_, depth_, picture_);
        encodeChanges(picture_, fit_, depth_, size_.columns, shown_, output_);
    } else if (fits_ && !shown_.empty()) {
        shown_.clear();  // text mode: nothing of the picture stays
        output_ += CLEAR_SCREEN;
    }
    if (output_.empty()) return;
    // Held back while the terminal is gone, so that a hang-up signal that
    // came with it decides how the run ends.
    if (std::string why = port_.write(output_); !why.empty()) lost_ = std::move(why);
}

void TerminalFrontend::followStopAndContinue()
{
    std::string lost;
    if (!port_.followStopAndContinue(lost)) return;
    // The shell has had the terminal: its settings and screen may be anything now.
    if (!lost.empty()) lost_ = std::move(lost);
    size_ = {};
    pacer_.restart();
}

void TerminalFrontend::takeInput(pc::Pc& pc)
{
    followStopAndContinue();
    keys_.clear();
    input_.clear();
    if (std::string why = port_.read(input_); !why.empty()) lost_ = std::move(why);
    if (!input_.empty()) {
        lastInput_ = Clock::now();
        decodeKeys(decoder_, input_, keys_);
    }
    if (!decoder_.pending.empty() && Clock::now() - lastInput_ >= ESCAPE_WAIT) flushKeys(decoder_, keys_);
    for (const KeyEvent& event : keys_) {
        if (const pc::Key* key = std::get_if<pc::Key>(&event)) host::deliver(pc, controls_, *key);
        if (const host::HostCommand* command = std::get_if<host::HostCommand>(&event)) host::deliver(pc, controls_, *command);
        if (const SignalKey* signalKey = std::get_if<SignalKey>(&event)) {
            // As the terminal would have done, here and now: the keys after
            // a stop count once the program is continued.
            port_.signalKey(*signalKey);
            followStopAndContinue();
        }
    }
}

void TerminalFrontend::modeChanged(pc::Pc& pc)
{
    throwIfLost();
    draw(pc.vga);
    takeInput(pc);
}

void TerminalFrontend::frameShown(pc::Pc& pc)
{
    throwIfLost();
    draw(pc.vga);
    takeInput(pc);
    pacer_.waitForNextFrame(pc.keyboard.breakRequested);
}

void TerminalFrontend::pollInput(pc::Pc& pc)
{
    throwIfLost();
    takeInput(pc);
}

bool TerminalFrontend::waitForInput(pc::Pc& pc)
{
    throwIfLost();
    int waitMs = WAIT_SLICE_MS;
    if (!decoder_.pending.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(lastInput_ + ESCAPE_WAIT - Clock::now()).count();
        waitMs = static_cast<int>(std::max<long long>(0, std::min<long long>(waitMs, left + 1)));
    }
    port_.waitForInput(waitMs);  // a signal cuts it short, and is then acted on
    takeInput(pc);
    return true;
}

void TerminalFrontend::programEnded(pc::Pc& pc, int /*exitCode*/)
{
    port_.restore();
    // Keys typed before the start were echoed where the cursor stood; the
    // show has taken them, and the closing lines start at a line's beginning.
    std::fputs("\r\x1b[K", stdout);
    host::printTranscript(stdout, pc.textScreen, true);
}

}  // namespace front::terminal

namespace front {

std::unique_ptr<pc::Frontend> makeTerminalFrontend(const FrontendSettings& settings, host::HostControls& controls)
{
    return std::make_unique<terminal::TerminalFrontend>(settings.pace.framesPerSecond, controls);
}

}  // namespace front
