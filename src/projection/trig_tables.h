// Sine and cosine of the whole degrees, and the particle colours.
#pragma once

#include <array>

#include "display/display.h"

namespace show {

constexpr int TABLE_SIZE = 360;

struct TrigTables {
    std::array<double, TABLE_SIZE> sinTable{};
    std::array<double, TABLE_SIZE> cosTable{};
};

// Fills both tables, then gives palette slots 10-14 their first colours.
void buildTrigTables(TrigTables& tables, Display& display);

}  // namespace show
