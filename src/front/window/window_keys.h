// The window's keyboard as the PC's: what a key press or a typed text gives
// the BIOS keyboard buffer. Characters come from the typed text (so the
// user's layout and Shift apply); Enter, Esc, Backspace, Tab, the Ctrl and
// Alt combinations, and the cursor, editing and function keys come from the
// key presses themselves. Modifier keys alone give nothing. A button of the
// mouse or of a game controller is the space bar.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include <optional>

#include "host/host_command.h"
#include "pc/keyboard.h"

namespace front::window {

// What a key press gives: nothing (no code, or its character comes as
// text), a key for the PC, or a command for the host, never the show's
// (Ctrl+C and Ctrl+Break a break; F11 and Alt+Enter fullscreen; Pause;
// PrtSc and Ctrl+F5 a screenshot).
using KeyAction = std::optional<host::UserInput>;

// What a key press (or its repeat while held) does.
KeyAction keyPressAction(const SDL_Keysym& keysym);

// What a press of a mouse button or of a game controller's button gives:
// the space bar's code, 32, as a click or a tap on the page does, so that
// the show ends its flicker on a click.
pc::Key buttonPressKey();

// Whether typed text counts while these modifiers are held: not with Ctrl or
// the left Alt, whose combinations come from the key presses.
bool textCounts(std::uint16_t modifiers);

// The character codes of typed text (UTF-8), on the PC's code page 437;
// characters the PC cannot type are left out.
std::vector<std::uint8_t> textCodes(std::string_view utf8);

}  // namespace front::window
