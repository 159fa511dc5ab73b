// A lost display as an ordinary failure. Xlib ends the process when its
// connection breaks; with this guard in place, a step that talks to the
// display returns false instead, so the run can end by its own path
// (recordings finished, one line of message, exit code 1). A broken Wayland
// connection is told apart from the user's own quit.
#pragma once

#include <SDL.h>

namespace front::window {

// Takes over Xlib's handler for a broken connection. Harmless without X11.
void watchForDisplayLoss();

// Runs step(context); false when the display was lost during it. After a
// loss nothing may talk to the display again.
bool talkToDisplay(void (*step)(void*), void* context);

// Whether the window's Wayland connection has broken (the compositor went
// away): SDL then only says quit, as if the user had asked. False on X11.
bool waylandConnectionBroken(SDL_Window* window);

}  // namespace front::window
