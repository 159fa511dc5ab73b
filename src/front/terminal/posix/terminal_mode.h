// The terminal while the show plays: raw input (no echo, no line editing,
// no signals from Ctrl+C), the alternate screen, the cursor hidden. The
// terminal's own settings are saved first and given back exactly, on every
// way out: when the guard ends, and as a last resort at process exit or on
// std::terminate, for paths that never reach the guard's end.
#pragma once

#include <termios.h>

#include <cstddef>

#include "front/terminal/screen_takeover.h"

namespace front::terminal {

class TerminalMode {
public:
    // Takes the terminal: input raw on inputFd, output on outputFd. Throws
    // std::runtime_error with a one-line reason when that cannot be done;
    // the terminal is then as it was.
    TerminalMode(int inputFd, int outputFd);
    ~TerminalMode();
    TerminalMode(const TerminalMode&) = delete;
    TerminalMode& operator=(const TerminalMode&) = delete;

    // Gives the terminal back as it was found; later calls do nothing.
    void restore() noexcept;

    // Takes the terminal again (after a stop, or settings changed behind
    // the program's back): raw input and the alternate screen, cleared.
    // False when the terminal cannot be written (errno tells why).
    bool retake() noexcept;

    bool active() const { return active_; }
    const termios& saved() const { return saved_; }

private:
    int inputFd_;
    int outputFd_;
    termios saved_{};
    termios raw_{};
    bool active_ = false;
};

}  // namespace front::terminal
