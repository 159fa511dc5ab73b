#include "front/terminal/posix/terminal_suspend.h"

#include <atomic>

namespace front::terminal {

namespace {

// Noted by the handlers, acted on by the front-end between frames. A
// process has one terminal, so these are the process's.
std::atomic<bool> stopNoted{false};
std::atomic<bool> continueNoted{false};

extern "C" void onStop(int) { stopNoted = true; }
extern "C" void onContinue(int) { continueNoted = true; }

void install(int signalNumber, void (*handler)(int), struct sigaction* previous)
{
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = handler;
    sigaction(signalNumber, &action, previous);
}

}  // namespace

SuspendWatch::SuspendWatch()
{
    stopNoted = false;
    continueNoted = false;
    install(SIGTSTP, onStop, &previousStop_);
    install(SIGCONT, onContinue, &previousContinue_);
}

SuspendWatch::~SuspendWatch()
{
    sigaction(SIGTSTP, &previousStop_, nullptr);
    sigaction(SIGCONT, &previousContinue_, nullptr);
}

bool SuspendWatch::stopAsked() { return stopNoted.exchange(false); }
bool SuspendWatch::continued() { return continueNoted.exchange(false); }

void SuspendWatch::stopNow()
{
    // SIGSTOP cannot be caught: the process stops here, and goes on when continued.
    raise(SIGSTOP);
}

}  // namespace front::terminal
