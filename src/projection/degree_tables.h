// The sine and cosine of the whole degrees for the tables: the C library's
// std::sin((i * pi) / 180) and std::cos((i * pi) / 180), or, where the
// system's library rounds otherwise, the same values kept (kept/).
#pragma once

#include <array>

void fillDegreeTables(std::array<double, 360>& sines, std::array<double, 360>& cosines);
