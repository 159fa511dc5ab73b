// Routes the process's signals to the PC: SIGINT becomes a Ctrl-Break,
// SIGTERM and SIGHUP end the run at its next frame.
#pragma once

namespace app {
void installSignalHandlers();
}
