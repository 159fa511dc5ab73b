/*
 * Holds the paired escape strings; leaving undoes entering in reverse order.
 */
#include "front/terminal/screen_takeover.h"

namespace front::terminal {

const char* const ENTER_SCREEN = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
const char* const LEAVE_SCREEN = "\x1b[0m\x1b[?25h\x1b[?1049l";

}  // namespace front::terminal
