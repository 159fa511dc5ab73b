/*
 * Prepares what the particle stamps rely on: the sine and cosine of whole degrees 0 to 359, and
 * the colours of the five palette slots their pixels are stored with.
 */
#include "projection/trig_tables.h"

#include "projection/degree_tables.h"
#include "projection/particle_colours.h"

namespace show {

void buildTrigTables(TrigTables& tables, Display& display)
{
    static_assert(TABLE_SIZE == 360);
    fillDegreeTables(tables.sinTable, tables.cosTable);
    setPaletteEntry(display, UPRIGHT_CENTRE_COLOUR, 40, 40, 63);
    setPaletteEntry(display, UPRIGHT_ARM_COLOUR, 20, 20, 53);
    setPaletteEntry(display, UPRIGHT_CORNER_COLOUR, 0, 0, 43);
    setPaletteEntry(display, REFLECTION_ARM_COLOUR, 5, 5, 30);
    setPaletteEntry(display, REFLECTION_CENTRE_COLOUR, 10, 10, 43);
}

}  // namespace show
