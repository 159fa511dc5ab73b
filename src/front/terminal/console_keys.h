// A Windows console's key events as the bytes a terminal would have sent
// for the same keys, so that one key decoder (key_decoder.h) reads both:
// a character in UTF-8 (with Alt, after an Esc), the cursor, editing and
// function keys as xterm's escape sequences, with the modifier parameter
// when Shift, Alt or Ctrl is held, and Shift+Tab as ESC [ Z. Key releases,
// modifier keys alone and characters outside the basic plane give nothing.
#pragma once

#include <cstdint>
#include <string>

namespace front::terminal {

// The fields of a console's KEY_EVENT_RECORD that say which key it was.
struct ConsoleKey {
    bool down = true;
    std::uint16_t repeat = 1;
    std::uint16_t virtualKey = 0;   // VK_*
    char16_t character = 0;         // UTF-16, 0 for a key without one
    std::uint32_t controlKeys = 0;  // *_ALT_PRESSED, *_CTRL_PRESSED, SHIFT_PRESSED
};

// Appends the bytes for the key, as many times as it repeats.
void appendTerminalBytes(const ConsoleKey& key, std::string& bytes);

}  // namespace front::terminal
