#include "front/terminal/terminal_frontend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "front/frontends.h"
#include "front/terminal/cell_encoder.h"
#include "front/terminal/terminal_fitness.h"
#include "host/closing_text.h"
#include "os/write_all.h"
#include "pc/machine.h"

namespace front::terminal {

namespace {

// An Esc that nothing follows within this time is the Esc key.
constexpr auto ESCAPE_WAIT = std::chrono::milliseconds(50);
// How long one wait for input may sleep.
constexpr int WAIT_SLICE_MS = 50;

constexpr const char* CLEAR_SCREEN = "\x1b[0m\x1b[2J";
constexpr const char* TOO_SMALL_NOTE = "\x1b[0m\x1b[2J\x1b[Hterminal too small";

std::string tooSmallReason(TerminalSize size)
{
    return "the terminal is too small for the picture (" + std::to_string(size.columns) + " x " + std::to_string(size.rows) +
           " characters; it needs at least " + std::to_string(MIN_PICTURE_COLUMNS) + " x " + std::to_string(MIN_PICTURE_ROWS) + ")";
}

}  // namespace

ColourDepth colourDepthFromEnvironment()
{
    const char* announced = std::getenv("COLORTERM");
    if (announced && (std::strcmp(announced, "truecolor") == 0 || std::strcmp(announced, "24bit") == 0)) return ColourDepth::TrueColour;
    return ColourDepth::Palette256;
}

TerminalSize terminalSize(int fd)
{
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0) return {};
    return {size.ws_col, size.ws_row};
}

TerminalFrontend::OwnedFd::~OwnedFd()
{
    if (fd >= 0) ::close(fd);
}

TerminalFrontend::TerminalFrontend(const TerminalSetup& setup, host::HostControls& controls)
    : setup_(setup), controls_(controls), ownedInput_{setup.ownsInputFd ? setup.inputFd : -1}, mode_(setup.inputFd, setup.outputFd),
      pacer_(setup.framesPerSecond)
{}

void TerminalFrontend::throwIfLost() const
{
    if (!lost_.empty()) throw std::runtime_error(lost_);
}

void TerminalFrontend::draw(const pc::Vga& vga)
{
    output_.clear();
    const TerminalSize size = terminalSize(setup_.outputFd);
    if (size != size_) {
        // Resized: fit the picture afresh and draw all of it.
        size_ = size;
        const auto fit = fitPicture(size);
        fits_ = fit.has_value();
        if (fit) fit_ = *fit;
        shown_.clear();
        output_ += fits_ ? CLEAR_SCREEN : TOO_SMALL_NOTE;
    }
    if (fits_ && vga.mode == pc::MODE_GRAPHICS) {
        samplePicture(vga, fit_, setup_.depth, picture_);
        encodeChanges(picture_, fit_, setup_.depth, size_.columns, shown_, output_);
    } else if (fits_ && !shown_.empty()) {
        shown_.clear();  // text mode: nothing of the picture stays
        output_ += CLEAR_SCREEN;
    }
    if (output_.empty()) return;
    // Held back while the terminal is gone, so that a hang-up signal that
    // came with it decides how the run ends.
    if (!os::writeAll(setup_.outputFd, output_.data(), output_.size()))
        lost_ = std::string("the terminal was lost: ") + std::strerror(errno);
}

void TerminalFrontend::followStopAndContinue()
{
    bool retake = SuspendWatch::continued();
    if (SuspendWatch::stopAsked()) {
        mode_.restore();
        SuspendWatch::stopNow();
        SuspendWatch::continued();  // the continue that ended this stop
        retake = true;
    }
    if (!retake) return;
    // The shell has had the terminal: its settings and screen may be anything now.
    if (!mode_.retake()) lost_ = std::string("the terminal was lost: ") + std::strerror(errno);
    size_ = {};
    pacer_.restart();
}

void TerminalFrontend::takeInput(pc::Pc& pc)
{
    followStopAndContinue();
    keys_.clear();
    char bytes[1024];
    for (;;) {
        pollfd ready{setup_.inputFd, POLLIN, 0};
        if (::poll(&ready, 1, 0) <= 0) break;
        if (ready.revents & (POLLERR | POLLNVAL)) {
            lost_ = "the terminal was lost";
            break;
        }
        const ssize_t got = ::read(setup_.inputFd, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // Readable but nothing to read: the terminal hung up.
            if (got < 0 || (ready.revents & POLLHUP)) lost_ = "the terminal was lost";
            break;
        }
        lastInput_ = Clock::now();
        decodeKeys(decoder_, std::string_view(bytes, static_cast<std::size_t>(got)), keys_);
        if (static_cast<std::size_t>(got) < sizeof bytes) break;
    }
    if (!decoder_.pending.empty() && Clock::now() - lastInput_ >= ESCAPE_WAIT) flushKeys(decoder_, keys_);
    for (const KeyEvent& event : keys_) {
        if (const pc::Key* key = std::get_if<pc::Key>(&event)) host::deliver(pc, controls_, *key);
        if (const host::HostCommand* command = std::get_if<host::HostCommand>(&event)) host::deliver(pc, controls_, *command);
        if (const SignalKey* signalKey = std::get_if<SignalKey>(&event)) {
            // As the terminal would have done. A stop goes to its foreground
            // process group (this program, and a script that runs it, so that
            // the shell sees the job stop) and is taken here and now: the keys
            // after it count once the program is continued. A quit is this
            // program's own: it ends the run at the next frame, and whoever
            // started it sees it end by the signal.
            const pid_t foreground = tcgetpgrp(setup_.inputFd);
            const bool toGroup = signalKey->signalNumber == SIGTSTP && foreground > 0;
            if (!toGroup || ::kill(-foreground, signalKey->signalNumber) != 0) std::raise(signalKey->signalNumber);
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
    pollfd ready{setup_.inputFd, POLLIN, 0};
    ::poll(&ready, 1, waitMs);  // a signal cuts it short, and is then acted on
    takeInput(pc);
    return true;
}

void TerminalFrontend::programEnded(pc::Pc& pc, int /*exitCode*/)
{
    mode_.restore();
    // Keys typed before the start were echoed where the cursor stood; the
    // show has taken them, and the closing lines start at a line's beginning.
    std::fputs("\r\x1b[K", stdout);
    host::printTranscript(stdout, pc.textScreen, true);
}

}  // namespace front::terminal

namespace front {

std::unique_ptr<pc::Frontend> makeTerminalFrontend(const FrontendSettings& settings, host::HostControls& controls)
{
    if (!isatty(STDOUT_FILENO)) throw std::runtime_error("standard output is not a terminal");
    const std::string unfit = terminal::whyPictureCannotShow(std::getenv("TERM"), terminal::userLocale());
    if (!unfit.empty()) throw std::runtime_error(unfit);
    const terminal::TerminalSize size = terminal::terminalSize(STDOUT_FILENO);
    if (!terminal::fitPicture(size)) throw std::runtime_error(terminal::tooSmallReason(size));

    terminal::TerminalSetup setup;
    setup.outputFd = STDOUT_FILENO;
    setup.depth = terminal::colourDepthFromEnvironment();
    setup.framesPerSecond = settings.framesPerSecond;
    setup.inputFd = STDIN_FILENO;
    if (!isatty(STDIN_FILENO)) {
        // Keys come from the terminal even when standard input is elsewhere.
        setup.inputFd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (setup.inputFd < 0) throw std::runtime_error(std::string("cannot read the keyboard: /dev/tty: ") + std::strerror(errno));
        setup.ownsInputFd = true;
    }
    return std::make_unique<terminal::TerminalFrontend>(setup, controls);  // closes an opened input if it throws
}

}  // namespace front
