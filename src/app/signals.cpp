/*
 * Routes SIGINT to the PC as an interrupt, and SIGTERM and SIGHUP as a termination carrying the
 * signal's number.
 */
#include "app/signals.h"

#include <csignal>

#include "pc/machine.h"

namespace app {

namespace {

extern "C" void onInterrupt(int) { pc::noteInterruptSignal(); }
extern "C" void onTermination(int signalNumber) { pc::noteTerminationSignal(signalNumber); }

}  // namespace

void installSignalHandlers()
{
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = onInterrupt;
    sigaction(SIGINT, &action, nullptr);
    // sigaction copies the struct, so it can be refilled for the next signals.
    action.sa_handler = onTermination;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

}  // namespace app
