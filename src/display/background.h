// The backdrop: a black band over the top 50 rows, then 150 rows darkening
// from blue at the bottom to black, each row with a palette entry of its own.
#pragma once

#include "display/display.h"

namespace show {

constexpr int BACKDROP_FIRST_ROW = 50;
constexpr int BACKDROP_LAST_ROW = 199;

void buildBackground(Display& display);

}  // namespace show
