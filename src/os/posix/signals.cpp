#include "os/signals.h"

#include <csignal>

#include "pc/machine.h"

namespace os {

namespace {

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
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGQUIT}) sigaction(signalNumber, &action, nullptr);
    // A closed output (a pipe whose reader has gone) is a failed write, reported like any other.
    action.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace os
