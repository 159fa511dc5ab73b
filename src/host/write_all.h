// Writing the whole of a buffer to a file descriptor: a terminal, a pipe.
#pragma once

#include <cstddef>

namespace host {

// Writes all the bytes, going on after an interruption and waiting while a
// non-blocking output is full. False when the output fails (errno tells
// why) or, with giveUpOnSignal, when a signal the run acts on (an interrupt
// or a termination) cut a write short: errno is then EINTR.
bool writeAll(int fd, const void* bytes, std::size_t size, bool giveUpOnSignal = false) noexcept;

}  // namespace host
