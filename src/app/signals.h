// Routes the process's signals to the PC: SIGINT becomes a Ctrl-Break;
// SIGTERM, SIGHUP and SIGQUIT end the run at its next frame (exit code
// 128 + the signal, and once the run is taken down the process ends by
// that signal itself); SIGPIPE is ignored, so that a closed output is a
// failed write.
#pragma once

namespace app {

void installSignalHandlers();

// Ends the process by the signal that ended its run, as if the signal had
// found no handler, so that the parent's wait sees it (a shell shows
// 128 + the signal). Everything written so far is flushed first; a quit
// asked for leaves no core file, for it is no crash. Returns only where
// the signal cannot end the process.
void endBySignal(int signalNumber);

}  // namespace app
