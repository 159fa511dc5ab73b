// Writing the whole of a buffer to a file descriptor: a terminal, a pipe.
#pragma once

#include <cstddef>

namespace os {

// Writes all the bytes, going on after an interruption and waiting while a
// non-blocking output is full. False when the output fails (errno tells why).
bool writeAll(int fd, const void* bytes, std::size_t size) noexcept;
// The same, telling how many bytes were written before a failure.
bool writeAll(int fd, const void* bytes, std::size_t size, std::size_t& written) noexcept;

}  // namespace os
