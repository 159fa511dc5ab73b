// The terminal on POSIX: standard output a terminal, the keys read from
// standard input or, when that is elsewhere, from /dev/tty; raw mode
// through termios (terminal_mode.h), the size from TIOCGWINSZ, a stop and
// a continue followed through their signals (terminal_suspend.h).
#include "front/terminal/terminal_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "front/terminal/posix/terminal_fitness.h"
#include "front/terminal/posix/terminal_mode.h"
#include "front/terminal/posix/terminal_suspend.h"
#include "os/console.h"
#include "os/translation.h"
#include "os/write_all.h"

namespace front::terminal {

namespace {

TerminalSize terminalSize(int fd)
{
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0) return {};
    return {size.ws_col, size.ws_row};
}

// Standard output, once it is known to be a terminal that can show the picture.
int checkedOutput()
{
    if (!os::isTerminal(stdout)) throw std::runtime_error(os::translated("standard output is not a terminal"));
    const std::string unfit = whyPictureCannotShow(std::getenv("TERM"), userLocale());
    if (!unfit.empty()) throw std::runtime_error(unfit);
    const TerminalSize size = terminalSize(STDOUT_FILENO);
    if (!fitPicture(size)) throw std::runtime_error(unfitReason(size));
    return STDOUT_FILENO;
}

// Keys come from the terminal even when standard input is elsewhere.
int keyboardInput()
{
    if (os::isTerminal(stdin)) return STDIN_FILENO;
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(os::translated("cannot read the keyboard: %s: %s", {"/dev/tty", std::strerror(errno)}));
    return fd;
}

// Closes an input the port opened itself, after the terminal is given back.
struct OwnedFd {
    int fd = -1;
    ~OwnedFd()
    {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

struct TerminalPort::State {
    int outputFd;
    int inputFd;
    OwnedFd ownedInput;
    TerminalMode mode;
    SuspendWatch suspendWatch;
    ColourDepth depth = colourDepthOf(std::getenv("TERM"), std::getenv("COLORTERM"));

    State(int output, int input) : outputFd(output), inputFd(input), ownedInput{input == STDIN_FILENO ? -1 : input}, mode(input, output) {}
};

TerminalPort::TerminalPort()
{
    const int output = checkedOutput();
    state_ = std::make_unique<State>(output, keyboardInput());  // closes an opened input if it throws
}

TerminalPort::~TerminalPort() = default;

ColourDepth TerminalPort::depth() const { return state_->depth; }

TerminalSize TerminalPort::size() const { return terminalSize(state_->outputFd); }

std::string TerminalPort::write(std::string_view bytes)
{
    if (os::writeAll(state_->outputFd, bytes.data(), bytes.size())) return {};
    return std::string("the terminal was lost: ") + std::strerror(errno);
}

std::string TerminalPort::read(std::string& bytes)
{
    char chunk[1024];
    for (;;) {
        pollfd ready{state_->inputFd, POLLIN, 0};
        if (::poll(&ready, 1, 0) <= 0) return {};
        if (ready.revents & (POLLERR | POLLNVAL)) return "the terminal was lost";
        const ssize_t got = ::read(state_->inputFd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // Readable but nothing to read: the terminal hung up.
            if (got < 0 || (ready.revents & POLLHUP)) return "the terminal was lost";
            return {};
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
        if (static_cast<std::size_t>(got) < sizeof chunk) return {};
    }
}

void TerminalPort::waitForInput(int milliseconds)
{
    pollfd ready{state_->inputFd, POLLIN, 0};
    ::poll(&ready, 1, milliseconds);
}

bool TerminalPort::followStopAndContinue(std::string& lost)
{
    bool retake = SuspendWatch::continued();
    if (SuspendWatch::stopAsked()) {
        state_->mode.restore();
        SuspendWatch::stopNow();
        SuspendWatch::continued();  // the continue that ended this stop
        retake = true;
    }
    if (!retake) return false;
    if (!state_->mode.retake()) lost = std::string("the terminal was lost: ") + std::strerror(errno);
    return true;
}

void TerminalPort::signalKey(SignalKey key)
{
    // A stop goes to the terminal's foreground process group (this program,
    // and a script that runs it, so that the shell sees the job stop). A
    // quit is this program's own: it ends the run at the next frame, and
    // whoever started it sees it end by the signal.
    const int signalNumber = key.kind == SignalKey::Stop ? SIGTSTP : SIGQUIT;
    const pid_t foreground = tcgetpgrp(state_->inputFd);
    if (signalNumber == SIGTSTP && foreground > 0 && foreground == ::getpgrp()) {
        // The terminal is given back before the job stops, and taken again
        // once it is continued.
        state_->mode.restore();
        if (SuspendWatch::stopGroup(foreground)) return;
    }
    std::raise(signalNumber);
}

void TerminalPort::restore() noexcept { state_->mode.restore(); }

}  // namespace front::terminal
