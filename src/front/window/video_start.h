// Starting SDL's video where this system shows windows: on Linux the
// display the environment names (Wayland or X11), on Windows the desktop.
// Throws std::runtime_error with a one-line reason when there is none.
#pragma once

namespace front::window {

void startVideo();

}  // namespace front::window
