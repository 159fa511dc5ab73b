// The frames of the show: drawing every particle, and morphing them until
// they come to rest or a key is waiting.
#pragma once

#include "show/show_state.h"

namespace show {

void drawAndPresent(ShowState& show);
void morphUntilSettled(ShowState& show);

}  // namespace show
