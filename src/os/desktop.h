// Whether this process can show windows: on Linux when the environment
// names a display (DISPLAY or WAYLAND_DISPLAY), on Windows when it runs on
// the interactive desktop (not as a service).
#pragma once

namespace os {

bool graphicalDisplayAvailable();

}  // namespace os
