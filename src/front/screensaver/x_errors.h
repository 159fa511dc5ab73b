// Xlib reports a failed request to one handler per process, and its own
// prints the error and ends the process. This one keeps the first error
// instead, for the front-end to turn into its own one-line failure.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace front::screensaver {

void keepXErrors();

// The first error since the last call, as Xlib names it ("BadWindow
// (invalid Window parameter)"); empty when there was none. Call after XSync.
std::string takeXError(Display* display);

}  // namespace front::screensaver
