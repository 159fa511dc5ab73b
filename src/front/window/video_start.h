// Starting SDL's video where this system shows windows: on Linux the
// display the environment names (Wayland or X11), on Windows the desktop.
// Throws std::runtime_error with a one-line reason when there is none.
#pragma once

#include <optional>

#include "look/picture_layout.h"

struct SDL_Window;

namespace front::window {

void startVideo();

// What the desktop shows of a new window besides its title: on Linux its
// icon (the class and app id are set by startVideo); nothing on Windows,
// where the program's own icon is the window's.
void dressWindow(SDL_Window* window);

// Every head of the desktop together, where SDL may list fewer displays
// (a Xinerama head it does not know): on X11 the root window; none where
// the desktop places windows itself (Wayland) and on Windows, whose every
// monitor SDL lists.
std::optional<look::Rect> wholeDesktop();

// The desktop's scale where SDL does not apply it: on X11 GDK_SCALE, as
// GTK reads it; 1 on Wayland, where SDL's sizes are the desktop's own units
// already, and on Windows, where it is not read.
int desktopScale();

}  // namespace front::window
