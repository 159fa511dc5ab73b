// Code page 437, the PC's character set: what a text-screen cell holding
// each code 0-255 shows, as Unicode (the glyphs of codes 1-31 and 127
// included), and the code of a character typed on today's keyboards.
#pragma once

#include <cstdint>

namespace pc {

// The character a text-screen cell holding `code` shows (code 0 shows a blank).
char32_t codePageGlyph(std::uint8_t code);

// The code page 437 code of a printable character (32-126 and the upper
// half), or 0 when the PC cannot type it (the glyphs of the control codes
// included: on the PC they came from Alt and the keypad, not from a key).
std::uint8_t codePage437(char32_t character);

}  // namespace pc
