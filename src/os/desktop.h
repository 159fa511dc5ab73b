// This system's desktop: whether this process can show windows (on Linux
// when the environment names a display, DISPLAY or WAYLAND_DISPLAY; on
// Windows when it runs on the interactive desktop, not as a service), and
// how wide its window ids are.
#pragma once

namespace os {

bool graphicalDisplayAvailable();

// The largest id of a window on this system: X resource ids have 29 bits
// (the top three are always zero); a Windows window handle has 32.
unsigned long largestWindowId();

}  // namespace os
