// Windows makes a window fullscreen itself: there is no window manager to be missing.
#include "front/window/unmanaged_screen.h"

namespace front::window {

bool placeWithoutWindowManager(SDL_Window*, look::Rect) { return false; }

}  // namespace front::window
