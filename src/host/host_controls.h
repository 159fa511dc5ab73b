// The host's side of what a person does: keys go into the PC's keyboard
// buffer, commands change the run's state here (pause, a screenshot asked
// for, the run ended). Commands never reach the keyboard buffer.
#pragma once

#include <optional>

#include "host/host_command.h"
#include "pc/machine.h"

namespace host {

struct HostControls {
    bool paused = false;
    bool stepRequested = false;  // one frame to go before holding again
    bool screenshotRequested = false;
    bool quitRequested = false;  // the run ends, loop or not
};

// Hands one input on. Returns the commands the front-end carries out itself
// (fullscreen); everything else is done here. A key while paused resumes the
// show and is swallowed, as Pause again does; a break resumes it too, so
// that it can act. Quit
// ends the run at once (exit code 0, nothing more drawn).
std::optional<HostCommand> deliver(pc::Pc& pc, HostControls& controls, const UserInput& input);

// Whether deliver puts `input` into the PC's keyboard buffer: a key unless
// it resumes a paused show, and a break.
bool reachesKeyboard(const HostControls& controls, const UserInput& input);

// Whether the show is held at this frame boundary. A step asked for lets one
// frame through.
bool holdsFrame(HostControls& controls);

}  // namespace host
