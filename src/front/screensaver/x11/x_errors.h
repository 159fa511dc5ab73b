// Xlib reports a failed request to one handler per process, and a broken
// connection to another, and both of its own print and end the process.
// These note what happened instead, for the front-end to read after each
// step that talked to the display and turn into its own one-line failure.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace front::screensaver {

// Takes over Xlib's handlers for the connection `display`.
void keepXErrors(Display* display);

// The first refused request since the last call, as Xlib names it
// ("BadWindow (invalid Window parameter)"); empty when there was none.
// Call after XSync.
std::string takeXError(Display* display);

// Whether the connection broke; once broken, every request returns empty.
bool displayLost();

}  // namespace front::screensaver
