#include "projection/degree_tables.h"

#include <cmath>
#include <numbers>

void fillDegreeTables(std::array<double, 360>& sines, std::array<double, 360>& cosines)
{
    for (int i = 0; i < 360; ++i) {
        // Radians as (i * pi) / 180, the multiplication first: the last bits
        // decide whether some stamps land one pixel further.
        sines[static_cast<std::size_t>(i)] = std::sin((static_cast<double>(i) * std::numbers::pi) / 180);
        cosines[static_cast<std::size_t>(i)] = std::cos((static_cast<double>(i) * std::numbers::pi) / 180);
    }
}
