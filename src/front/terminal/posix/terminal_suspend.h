// Stopping and continuing while the terminal is in play, as full-screen
// terminal programs do: SIGTSTP (kill -TSTP, a job control stop) gives the
// terminal back before the process stops; SIGCONT, however the process was
// stopped, is the cue to take the terminal again and draw all of it.
#pragma once

#include <signal.h>

namespace front::terminal {

class SuspendWatch {
public:
    // Notes SIGTSTP and SIGCONT from now on; the dispositions found are
    // given back when the watch ends.
    SuspendWatch();
    ~SuspendWatch();
    SuspendWatch(const SuspendWatch&) = delete;
    SuspendWatch& operator=(const SuspendWatch&) = delete;

    // Whether a stop was asked for, or a continue came, since the last look.
    static bool stopAsked();
    static bool continued();

    // Stops the process as SIGTSTP would have; returns once it is continued.
    static void stopNow();

private:
    struct sigaction previousStop_ {};
    struct sigaction previousContinue_ {};
};

}  // namespace front::terminal
