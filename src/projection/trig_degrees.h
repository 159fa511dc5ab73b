// The sine and cosine of every whole degree, as the tables hold them: the
// double of std::sin((i * pi) / 180) and std::cos((i * pi) / 180), pi the
// double nearest π, multiplied first and divided second, as glibc's
// libm gives them (tests/projection_test.cpp checks that it still does).
// Kept here rather than asked of each system's library, whose last bits
// differ (mingw-w64's differ in five entries): the last bits decide whether
// some stamps land one pixel further, and every build must draw the same.
#pragma once

#include <array>

constexpr int DEGREES = 360;

extern const std::array<double, DEGREES> SIN_DEGREES;
extern const std::array<double, DEGREES> COS_DEGREES;
