#include "front/screensaver/x_errors.h"

namespace front::screensaver {

namespace {

// The first error code since it was last taken; 0: none. Xlib's handler is per process.
int keptError = 0;

int keepError(Display*, XErrorEvent* error)
{
    if (keptError == 0) keptError = error->error_code;
    return 0;
}

}  // namespace

void keepXErrors() { XSetErrorHandler(keepError); }

std::string takeXError(Display* display)
{
    if (keptError == 0) return {};
    char text[256] = {};
    XGetErrorText(display, keptError, text, sizeof text);
    keptError = 0;
    return text;
}

}  // namespace front::screensaver
