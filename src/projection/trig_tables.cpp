#include "projection/trig_tables.h"

#include "projection/particle_colours.h"
#include "projection/trig_degrees.h"

void buildTrigTables(TrigTables& tables, Display& display)
{
    // The library's values of (i * pi) / 180, kept so that every system's build has the same last bits.
    static_assert(TABLE_SIZE == DEGREES);
    tables.sinTable = SIN_DEGREES;
    tables.cosTable = COS_DEGREES;
    setPaletteEntry(display, UPRIGHT_CENTRE_COLOUR, 40, 40, 63);
    setPaletteEntry(display, UPRIGHT_ARM_COLOUR, 20, 20, 53);
    setPaletteEntry(display, UPRIGHT_CORNER_COLOUR, 0, 0, 43);
    setPaletteEntry(display, REFLECTION_ARM_COLOUR, 5, 5, 30);
    setPaletteEntry(display, REFLECTION_CENTRE_COLOUR, 10, 10, 43);
}
