// Everything the show owns during one run of the program.
#pragma once

#include "display/display.h"
#include "particles/particle.h"
#include "particles/random.h"
#include "projection/trig_tables.h"

namespace show {

struct ShowState {
    Display display;
    Particles particles;
    RandomGenerator random;
    TrigTables trig;
};

}  // namespace show
