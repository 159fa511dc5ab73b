// The palette slots that colour the particles.
#pragma once

#include <cstdint>

namespace show {

constexpr std::uint8_t UPRIGHT_CENTRE_COLOUR = 10;
constexpr std::uint8_t UPRIGHT_ARM_COLOUR = 11;
constexpr std::uint8_t UPRIGHT_CORNER_COLOUR = 12;
constexpr std::uint8_t REFLECTION_ARM_COLOUR = 13;
constexpr std::uint8_t REFLECTION_CENTRE_COLOUR = 14;

}  // namespace show
