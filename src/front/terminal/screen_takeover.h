// The bytes that take over the screen (the alternate screen, cleared, the
// cursor hidden) and that give it back, the same for a terminal and for a
// console in its VT mode.
#pragma once

namespace front::terminal {

extern const char* const ENTER_SCREEN;
extern const char* const LEAVE_SCREEN;

}  // namespace front::terminal
