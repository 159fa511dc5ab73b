// The sine and cosine of the whole degrees for the tables: glibc's
// std::sin((i * pi) / 180) and std::cos((i * pi) / 180), kept as its exact
// values (kept_degrees.h), so that no other library's rounding changes a frame.
#pragma once

#include <array>

namespace show {

void fillDegreeTables(std::array<double, 360>& sines, std::array<double, 360>& cosines);

}  // namespace show
