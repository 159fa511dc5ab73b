#include "projection/degree_tables.h"

#include "projection/kept/kept_degrees.h"

// This system's library rounds some of them otherwise: the values glibc gives.
void fillDegreeTables(std::array<double, 360>& sines, std::array<double, 360>& cosines)
{
    sines = KEPT_SIN_DEGREES;
    cosines = KEPT_COS_DEGREES;
}
