#include "projection/degree_tables.h"

#include "projection/kept_degrees.h"

namespace show {

// The values glibc gives on x86-64, whatever this system's library would round.
void fillDegreeTables(std::array<double, 360>& sines, std::array<double, 360>& cosines)
{
    sines = KEPT_SIN_DEGREES;
    cosines = KEPT_COS_DEGREES;
}

}  // namespace show
