// SHA-256 of a block of bytes, from the system's own well-kept code: Nettle
// on Linux (small, and opened only when a first hash is asked for), CNG
// (bcrypt) on Windows, which every Windows since Vista has and which needs
// no library shipped beside the program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace os {

using Sha256Digest = std::array<std::uint8_t, 32>;

// Throws std::runtime_error when the system's hash cannot be had.
Sha256Digest sha256(const std::uint8_t* bytes, std::size_t size);

}  // namespace os
