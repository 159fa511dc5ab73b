#include "projection/trig_tables.h"

#include <cmath>
#include <numbers>

#include "projection/particle_colours.h"

void buildTrigTables(TrigTables& tables, Display& display)
{
    for (int i = 0; i < TABLE_SIZE; ++i) {
        // Radians as (i * pi) / 180, the multiplication first: the last bits
        // decide whether some stamps land one pixel further.
        tables.sinTable[static_cast<std::size_t>(i)] = std::sin((static_cast<double>(i) * std::numbers::pi) / 180);
        tables.cosTable[static_cast<std::size_t>(i)] = std::cos((static_cast<double>(i) * std::numbers::pi) / 180);
    }
    setPaletteEntry(display, UPRIGHT_CENTRE_COLOUR, 40, 40, 63);
    setPaletteEntry(display, UPRIGHT_ARM_COLOUR, 20, 20, 53);
    setPaletteEntry(display, UPRIGHT_CORNER_COLOUR, 0, 0, 43);
    setPaletteEntry(display, REFLECTION_ARM_COLOUR, 5, 5, 30);
    setPaletteEntry(display, REFLECTION_CENTRE_COLOUR, 10, 10, 43);
}
