// The show: its preparation and its fourteen formations, always in the same order.
#pragma once

#include "show/show_state.h"

void playShow(ShowState& show);
