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

bool SuspendWatch::stopGroup(pid_t group)
{
    // While the stop is this process's default action, the kill stops it
    // on its way back, together with the group; noting it first and
    // stopping later would let the shell, seeing the others stopped,
    // continue the job before this process had stopped.
    struct sigaction noted {};
    struct sigaction stopping {};
    sigemptyset(&stopping.sa_mask);
    stopping.sa_handler = SIG_DFL;
    continueNoted = false;
    sigaction(SIGTSTP, &stopping, &noted);
    const bool sent = ::kill(-group, SIGTSTP) == 0;
    sigaction(SIGTSTP, &noted, nullptr);
    if (!sent) return false;
    // Back without a continue: the stop was dropped, as the system drops it
    // for a group with no shell to stop it for (one started straight in a
    // terminal window). The process stops by itself then.
    if (!continueNoted) stopNow();
    return true;
}

void SuspendWatch::stopNow()
{
    // SIGSTOP cannot be caught: the process stops here, and goes on when continued.
    raise(SIGSTOP);
}

}  // namespace front::terminal
