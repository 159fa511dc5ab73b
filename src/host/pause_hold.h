// The hold while paused, the same for every front-end: between two frames
// the show waits while the person has paused it, and the front-end waits
// for input meanwhile. The hold is the show's, never the host's: a key,
// Pause again, Step or a break ends it, and so does any signal the host
// acts on (an interrupt, a termination), or a front-end that can take no
// more input. Afterwards the pace starts afresh, so that no burst of
// frames catches up on the time held.
#pragma once

#include <functional>

#include "host/host_controls.h"
#include "host/pace.h"

namespace host {

struct PauseHold {
    // Waits a while (a frame's time or so) for the person's input and hands
    // what came on to deliver(). False: no input can ever come.
    std::function<bool()> waitForInput;
    // Tells the person that the show is held, then that it goes on (a window's title). May be empty.
    std::function<void(bool held)> showHeld;
};

// Holds the show at this frame boundary while it is paused; a step asked
// for lets one frame through. Returns whether it held.
bool holdWhilePaused(HostControls& controls, FramePace& pace, const PauseHold& hold);

}  // namespace host
