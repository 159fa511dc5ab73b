// Routes the process's signals to the PC: SIGINT becomes a Ctrl-Break;
// SIGTERM, SIGHUP and SIGQUIT end the run at its next frame (exit code
// 128 + the signal); SIGPIPE is ignored, so that a closed output is a
// failed write.
#pragma once

namespace app {
void installSignalHandlers();
}
