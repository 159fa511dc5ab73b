// Rounding to a whole number as std::llround does it (halves away from
// zero), for values well inside a long long's range, without the maths
// library: the program needs nothing else of it, and loading it would cost
// every start.
#pragma once

namespace host {

inline long long roundedToWhole(double value)
{
    const long long whole = static_cast<long long>(value);  // toward zero
    // Exact: value and its whole part are less than 1 apart, and within a
    // factor of two of each other (or the whole part is 0).
    const double rest = value - static_cast<double>(whole);
    if (rest >= 0.5) return whole + 1;
    if (rest <= -0.5) return whole - 1;
    return whole;
}

}  // namespace host
