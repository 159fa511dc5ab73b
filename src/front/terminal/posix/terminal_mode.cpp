/*
 * Switches a terminal to raw input and the alternate screen, and back. The constructor saves the
 * settings, applies raw ones and enters the object in inPlay, through which the exit and terminate
 * hooks reach it. While active_ is set there is something to give back, so restore() may be called
 * on several ways out, and retake() arms it again.
 */
#include "front/terminal/posix/terminal_mode.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include "front/terminal/screen_takeover.h"
#include "os/translation.h"
#include "os/write_all.h"

namespace front::terminal {

namespace {

// The terminal in play, for the last-resort restore. A process has one
// terminal, so this is the process's, not a run's.
TerminalMode* inPlay = nullptr;
std::terminate_handler previousTerminate = nullptr;

void restoreLastResort()
{
    if (inPlay) inPlay->restore();
}

[[noreturn]] void restoreAndTerminate()
{
    // std::abort runs no atexit functions, so the terminal is given back here.
    restoreLastResort();
    if (previousTerminate) previousTerminate();
    std::abort();
}

void installLastResort()
{
    // A second set_terminate would return restoreAndTerminate as the previous handler, which would
    // then call itself without end.
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::atexit(restoreLastResort);
    previousTerminate = std::set_terminate(restoreAndTerminate);
}

}  // namespace

TerminalMode::TerminalMode(int inputFd, int outputFd) : inputFd_(inputFd), outputFd_(outputFd)
{
    const auto failed = [](std::string_view what) {
        return std::runtime_error(os::translated("cannot put the terminal in raw mode: %s", {what}));
    };
    if (tcgetattr(inputFd_, &saved_) != 0) throw failed(std::strerror(errno));

    termios raw = saved_;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    // Without ISIG, Ctrl+C arrives as byte 3 instead of raising a signal.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 0;  // a read never waits
    raw.c_cc[VTIME] = 0;
    // TCSANOW keeps what was typed before the program started.
    if (tcsetattr(inputFd_, TCSANOW, &raw) != 0) throw failed(std::strerror(errno));
    // tcsetattr reports success when any of the changes was made, so the essential ones are read
    // back.
    termios now{};
    if (tcgetattr(inputFd_, &now) != 0 || (now.c_lflag & (ECHO | ICANON | ISIG)) != 0) {
        tcsetattr(inputFd_, TCSANOW, &saved_);
        throw failed(os::translated("the terminal refused the settings"));
    }
    raw_ = raw;
    // Set before the write below: a throwing constructor runs no destructor, and restore() does
    // nothing unless active_ is set.
    active_ = true;
    installLastResort();
    inPlay = this;
    if (!os::writeAll(outputFd_, ENTER_SCREEN, std::strlen(ENTER_SCREEN))) {
        restore();
        throw std::runtime_error(os::translated("cannot write to the terminal: %s", {std::strerror(errno)}));
    }
}

bool TerminalMode::retake() noexcept
{
    tcsetattr(inputFd_, TCSANOW, &raw_);
    active_ = true;
    inPlay = this;
    return os::writeAll(outputFd_, ENTER_SCREEN, std::strlen(ENTER_SCREEN));
}

TerminalMode::~TerminalMode() { restore(); }

void TerminalMode::restore() noexcept
{
    if (!active_) return;
    active_ = false;
    if (inPlay == this) inPlay = nullptr;
    // The constructor builds its message from errno after calling this, so the write's error must
    // survive.
    const int savedErrno = errno;
    os::writeAll(outputFd_, LEAVE_SCREEN, std::strlen(LEAVE_SCREEN));
    tcsetattr(inputFd_, TCSANOW, &saved_);
    errno = savedErrno;
}

}  // namespace front::terminal
