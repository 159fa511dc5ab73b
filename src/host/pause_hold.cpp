#include "host/pause_hold.h"

#include "pc/machine.h"

namespace host {

bool holdWhilePaused(HostControls& controls, FramePace& pace, const PauseHold& hold)
{
    if (!holdsFrame(controls)) return false;
    if (hold.showHeld) hold.showHeld(true);
    for (;;) {
        // A signal noted is acted on at the frame that follows: the show goes
        // on so that it can (an interrupt is a break, which a pause must not hold).
        if (pc::hostSignalNoted() || !hold.waitForInput()) {
            controls.paused = false;
            controls.stepRequested = false;
            break;
        }
        if (!holdsFrame(controls)) break;
    }
    if (hold.showHeld) hold.showHeld(false);
    restartPace(pace);
    return true;
}

}  // namespace host
