// Windows keeps no connection to a display that could break: a window there
// ends by its own messages (closed, destroyed), which SDL reports as events.
#include "front/window/display_loss.h"

namespace front::window {

void watchEvents() {}

void watchDisplay(SDL_Window*) {}

DisplayReport takeDisplayReport() { return {}; }

bool windowUnreachable() { return false; }

bool waylandConnectionBroken(SDL_Window*) { return false; }

}  // namespace front::window
