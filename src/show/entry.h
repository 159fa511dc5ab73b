// The program: start-up, the show, and the closing lines.
#pragma once

#include "pc/machine.h"

namespace show {

inline constexpr const char* CLOSING_LINE = "Verluhe   1995";

// The whole program, run on the given PC; ends through program end.
void verluheProgram(pc::Pc& pc);

}  // namespace show
