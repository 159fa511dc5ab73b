// The keyboard and the text console, as the show sees them.
#pragma once

#include <cstdint>
#include <string_view>

#include "display/display.h"

namespace show {

bool keyWaiting(Display& display);
std::uint8_t takeKey(Display& display);
void setTextColour(Display& display, int colour);
void writeText(Display& display, std::string_view text);
void endLine(Display& display);
[[noreturn]] void endProgram(Display& display, int exitCode);

}  // namespace show
