#include "os/signals.h"

#include <windows.h>

#include <cstdio>

#include "pc/machine.h"

namespace os {

namespace {

// The POSIX numbers the run's exit code is made from (128 + the number).
constexpr int HANGUP = 1;
constexpr int TERMINATION = 15;
// How long the console's closing waits for the run to end itself; Windows
// ends the process once the handler returns (and at the latest after 5 s).
constexpr DWORD CLOSING_GRACE_MS = 3000;

// Called on a thread of its own that the console starts.
BOOL WINAPI onConsoleControl(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: pc::noteInterruptSignal(); return TRUE;
    case CTRL_CLOSE_EVENT:
        pc::noteTerminationSignal(HANGUP);
        Sleep(CLOSING_GRACE_MS);
        return TRUE;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        pc::noteTerminationSignal(TERMINATION);
        Sleep(CLOSING_GRACE_MS);
        return TRUE;
    default: return FALSE;
    }
}

}  // namespace

void installSignalHandlers()
{
    // A Ctrl+C reaches a program whose parent ignored it only when asked for again.
    SetConsoleCtrlHandler(nullptr, FALSE);
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

void endBySignal(int) { std::fflush(nullptr); }

}  // namespace os
