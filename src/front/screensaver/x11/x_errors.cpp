#include "front/screensaver/x11/x_errors.h"

#include <atomic>

namespace front::screensaver {

namespace {

// What the handlers noted; Xlib's handlers are per process. They only note:
// Xlib calls them from inside the request that failed.
int keptError = 0;  // the first error code since it was last taken; 0: none
std::atomic<bool> connectionBroken{false};

int keepError(Display*, XErrorEvent* error)
{
    if (keptError == 0) keptError = error->error_code;
    return 0;
}

int noteBrokenConnection(Display*)
{
    connectionBroken = true;
    return 0;
}

// Replaces Xlib's exit: the requests of a broken connection return empty
// from here on, and the run ends by its own path.
void stayAfterBrokenConnection(Display*, void*) {}

}  // namespace

void keepXErrors(Display* display)
{
    XSetErrorHandler(keepError);
    XSetIOErrorHandler(noteBrokenConnection);
    XSetIOErrorExitHandler(display, stayAfterBrokenConnection, nullptr);
}

std::string takeXError(Display* display)
{
    if (keptError == 0) return {};
    char text[256] = {};
    XGetErrorText(display, keptError, text, sizeof text);
    keptError = 0;
    return text;
}

bool displayLost() { return connectionBroken; }

}  // namespace front::screensaver
