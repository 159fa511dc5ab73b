#include "os/signals.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>

#include "pc/machine.h"

namespace os {

namespace {

// The signals that a user, a service manager, a timer or a limit sends to
// stop a program, whose default would end it without a word: the run ends
// at its next frame, its recordings handled, and the process then ends by
// the signal. (The faults a program causes itself, SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT, keep their default.)
constexpr int TERMINATION_SIGNALS[] = {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF};
constexpr int IGNORED_SIGNALS[] = {SIGPIPE, SIGXFSZ};

extern "C" void onInterrupt(int) { pc::noteInterruptSignal(); }
extern "C" void onTermination(int signalNumber) { pc::noteTerminationSignal(signalNumber); }

}  // namespace

void installSignalHandlers()
{
    // No SA_RESTART: a signal cuts a blocking wait short, so that it is acted on at once.
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = onInterrupt;
    sigaction(SIGINT, &action, nullptr);
    action.sa_handler = onTermination;
    for (const int signalNumber : TERMINATION_SIGNALS) sigaction(signalNumber, &action, nullptr);
    // A closed output (a pipe whose reader has gone) and a file grown to the
    // size limit are failed writes (EPIPE, EFBIG), reported like any other.
    action.sa_handler = SIG_IGN;
    for (const int signalNumber : IGNORED_SIGNALS) sigaction(signalNumber, &action, nullptr);
}

void endBySignal(int signalNumber)
{
    std::fflush(nullptr);
    // A quit asked for is no crash: no core file, whatever the limits or the system's core handler.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = SIG_DFL;
    sigaction(signalNumber, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signalNumber);
}

}  // namespace os
