// Starting SDL's video where this system shows windows: on Linux the
// display the environment names (Wayland or X11), on Windows the desktop.
// Throws std::runtime_error with a one-line reason when there is none.
#pragma once

struct SDL_Window;

namespace front::window {

void startVideo();

// What the desktop shows of a new window besides its title: on Linux its
// icon (the class and app id are set by startVideo); nothing on Windows,
// where the program's own icon is the window's.
void dressWindow(SDL_Window* window);

}  // namespace front::window
