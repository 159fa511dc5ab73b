/*
 * Takes a display to be there when DISPLAY or WAYLAND_DISPLAY is set and not empty, without
 * connecting to it.
 */
#include "os/desktop.h"

#include <cstdlib>

namespace os {

bool graphicalDisplayAvailable()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

unsigned long largestWindowId() { return 0x1FFFFFFF; }

}  // namespace os
