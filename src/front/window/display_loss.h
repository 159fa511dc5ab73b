// The X display's troubles as ordinary ends of a run. Xlib ends the process
// when its connection breaks or a request fails; with these handlers in
// place it returns instead, and the window front-end reads what happened
// after each step that talked to the display: a window destroyed from
// outside (a window manager's "kill") is a closed window, a broken
// connection a lost display, any other refused request a one-line fault.
// A broken Wayland connection is told apart from the user's own quit.
#pragma once

#include <SDL.h>

#include <string>

namespace front::window {

enum class DisplayTrouble { None, WindowGone, Lost, Fault };

struct DisplayReport {
    DisplayTrouble trouble = DisplayTrouble::None;
    std::string fault;  // for Fault: the request the display refused
};

// Looks at the display's own events as SDL reads them, and queues them no
// further. Called once SDL's video is up and before any window is made:
// setting the filter drops the events SDL holds, which must not be the
// window's own.
void watchEvents();

// Takes over Xlib's handlers for errors and a broken connection, for the
// X11 connection under `window`. Harmless without X11.
void watchDisplay(SDL_Window* window);

// What happened since the last look, the worst first; a lost display stays lost.
DisplayReport takeDisplayReport();

// Whether the window is known to be gone (from the display's notice of its
// end, as far as SDL last read the events, or from a refused request) or its
// display lost, without taking the report. Nothing may be drawn into a
// window out of reach: the software GL then writes into memory it has let go.
bool windowUnreachable();

// Whether the window's Wayland connection has broken (the compositor went
// away): SDL then only says quit, as if the user had asked. False on X11.
bool waylandConnectionBroken(SDL_Window* window);

}  // namespace front::window
