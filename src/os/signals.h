// Routes the system's requests to stop to the PC. POSIX: SIGINT becomes a
// Ctrl-Break; SIGTERM, SIGHUP and SIGQUIT end the run at its next frame
// (exit code 128 + the signal); SIGPIPE is ignored, so that a closed output
// is a failed write. Windows: the console's Ctrl+C and Ctrl+Break become a
// Ctrl-Break; its closing, a logoff and a shutdown end the run as SIGHUP
// and SIGTERM do.
#pragma once

namespace os {
void installSignalHandlers();
}
