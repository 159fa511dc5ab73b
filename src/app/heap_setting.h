// VERLUHE_HEAP_BYTES: the PC's free memory, lowered to provoke the
// program's out-of-memory stop.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace app {

// The capacity the setting asks for: the default when it is not set or
// empty, nothing when it is not a plain decimal number of bytes.
std::optional<std::size_t> heapCapacitySetting(const char* setting);

}  // namespace app
