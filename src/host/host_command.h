// What a person asks of the host rather than of the PC, and what a
// front-end hands on of what the person did: a key for the PC's keyboard
// buffer, or a command for the host. Every front-end speaks these.
#pragma once

#include <variant>

#include "pc/keyboard.h"

namespace host {

enum class HostCommand {
    Break,       // a Ctrl-Break for the PC (Ctrl+C, Ctrl+Break, a closed window)
    Quit,        // end the run now, as a person who is done with it
    Fullscreen,  // into or out of fullscreen, where the front-end has a screen
    Pause,       // hold the show at the next frame; the next key resumes it
    Step,        // while paused: one more frame, then hold again
    Screenshot,  // keep the picture on screen as a file
};

using UserInput = std::variant<pc::Key, HostCommand>;

}  // namespace host
