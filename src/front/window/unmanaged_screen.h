// Fullscreen where no window manager acts on it. SDL asks the window manager
// to make a window fullscreen and then takes the window to be the screen's
// size; on a bare X server (a kiosk, `startx` with only this program, a
// board's X session without a desktop) nobody answers, the window keeps its
// size and the picture is drawn for a window it is not. There the window is
// moved and sized by hand, which such a server does at once.
#pragma once

#include <SDL.h>

#include "look/picture_layout.h"

namespace front::window {

// Where no window manager runs on the window's display, moves and sizes the
// window to `place` (a display's bounds for fullscreen, the window's own
// place to leave it) and raises it; true when it did. Harmless elsewhere.
bool placeWithoutWindowManager(SDL_Window* window, look::Rect place);

}  // namespace front::window
