/*
 * Hands each keyboard and text console call straight to the machine in display.pc, so a caller
 * needs only a Display; no state is kept here.
 */
#include "display/console.h"

namespace show {

bool keyWaiting(Display& display) { return pc::keyWaiting(display.pc); }
std::uint8_t takeKey(Display& display) { return pc::takeKey(display.pc); }
void setTextColour(Display& display, int colour) { pc::setTextColour(display.pc, colour); }
void writeText(Display& display, std::string_view text) { pc::writeText(display.pc, text); }
void endLine(Display& display) { pc::endLine(display.pc); }
void endProgram(Display& display, int exitCode) { pc::endProgram(display.pc, exitCode); }

}  // namespace show
