/*
 * Gives the program's version text as one constant for every includer.
 */
#pragma once

namespace app {
inline constexpr const char* VERSION = "1.0.0";
}
