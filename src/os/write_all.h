// Writing the whole of a buffer to a file descriptor: a terminal, a pipe.
// The loop is written once (write_all.cpp); each system gives its own write
// and its own wait while an output is full (posix/, windows/).
#pragma once

#include <cstddef>

namespace os {

// Writes all the bytes, going on after an interruption and waiting while a
// non-blocking output is full. False when the output fails (errno tells why).
bool writeAll(int fd, const void* bytes, std::size_t size) noexcept;
// The same, telling how many bytes were written before a failure.
bool writeAll(int fd, const void* bytes, std::size_t size, std::size_t& written) noexcept;

namespace calls {

// One write of at most `size` bytes (as many as the system takes at once):
// how many were written, or -1 with errno set.
long writeSome(int fd, const void* bytes, std::size_t size) noexcept;

// After a write that failed with errno: true when the output was only full
// and has been waited on (for a while), so that the write is tried again.
bool waitedWhileFull(int fd) noexcept;

}  // namespace calls

}  // namespace os
