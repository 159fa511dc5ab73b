/*
 * Applies a person's input to the PC and to the shared HostControls flags. deliver sets the pause
 * and step flags; holdsFrame reads them at a frame boundary and uses up the step.
 */
#include "host/host_controls.h"

namespace host {

bool reachesKeyboard(const HostControls& controls, const UserInput& input)
{
    if (std::holds_alternative<pc::Key>(input)) return !controls.paused;
    return std::get<HostCommand>(input) == HostCommand::Break;
}

std::optional<HostCommand> deliver(pc::Pc& pc, HostControls& controls, const UserInput& input)
{
    if (const pc::Key* key = std::get_if<pc::Key>(&input)) {
        // Only a key pressed during a pause gets in here; it also drops a step not yet taken.
        if (!reachesKeyboard(controls, input)) {
            controls.paused = false;
            controls.stepRequested = false;
            return std::nullopt;
        }
        pc::pressKey(pc.keyboard, *key);
        return std::nullopt;
    }
    switch (std::get<HostCommand>(input)) {
    case HostCommand::Break:
        controls.paused = false;
        pc::pressBreak(pc.keyboard);
        return std::nullopt;
    case HostCommand::Quit: controls.quitRequested = true; pc::stopRun(pc, 0, {});
    case HostCommand::Fullscreen: return HostCommand::Fullscreen;
    case HostCommand::Pause: controls.paused = !controls.paused; return std::nullopt;
    case HostCommand::Step:
        // A step noted while running would let a frame slip through the next pause.
        if (controls.paused) controls.stepRequested = true;
        return std::nullopt;
    case HostCommand::Screenshot: controls.screenshotRequested = true; return std::nullopt;
    }
    return std::nullopt;
}

bool holdsFrame(HostControls& controls)
{
    if (!controls.paused) return false;
    // Only the step is cleared: paused stays set, so the next call holds again.
    if (controls.stepRequested) {
        controls.stepRequested = false;
        return false;
    }
    return true;
}

}  // namespace host
