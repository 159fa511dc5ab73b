// Routes the system's requests to stop to the PC. POSIX: SIGINT becomes a
// Ctrl-Break; SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU,
// SIGVTALRM and SIGPROF end the run at its next frame (exit code 128 + the
// signal, and once the run is taken down the process ends by that signal
// itself); SIGPIPE and SIGXFSZ are ignored, so that a closed output and a
// file grown to the size limit are failed writes. Windows: the console's
// Ctrl+C and Ctrl+Break become a Ctrl-Break; its closing, a logoff and a
// shutdown end the run as SIGHUP and SIGTERM do (exit code 128 + that
// number).
#pragma once

namespace os {

void installSignalHandlers();

// Ends the process by the signal that ended its run, as if the signal had
// found no handler, so that the parent's wait sees it (a shell shows
// 128 + the signal). Everything written so far is flushed first; a quit
// asked for leaves no core file, for it is no crash. Returns only where
// the signal cannot end the process (always on Windows, whose processes
// end by an exit code alone).
void endBySignal(int signalNumber);

}  // namespace os
