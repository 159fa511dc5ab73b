// The show: its preparation and its fourteen formations, always in the same order.
#pragma once

#include "show/show_state.h"

namespace show {

// The flicker, the formation that waits for a key (a loop's host presses
// one for the user once it has run its time).
constexpr int FLICKER_FORMATION = 13;

void playShow(ShowState& show);

}  // namespace show
