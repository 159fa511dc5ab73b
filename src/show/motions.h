// The formations that move the particles by a rule of their own instead of
// the morph step, and their palette changes.
#pragma once

#include "show/show_state.h"

namespace show {

constexpr int SPIN_FRAMES = 175;
constexpr int FADE_START_LEVEL = 63;

void wideningSpinFrames(ShowState& show);  // formation 4
void spinFrames(ShowState& show);          // formation 10
void setWhitePalette(ShowState& show);     // before formation 12
void setFlickerTint(ShowState& show, int tint);
void flickerFrames(ShowState& show);  // formation 13
void setFadeLevel(ShowState& show, int level);
void fadeFrames(ShowState& show);  // formation 14

}  // namespace show
