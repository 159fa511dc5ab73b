// Writing the whole of a buffer to a file descriptor: a terminal, a pipe.
#pragma once

#include <cstddef>

namespace host {

// Writes all the bytes, going on after an interruption and waiting while a
// non-blocking output is full. False when the output fails (errno tells
// why) or, with giveUpOnSignal, when a signal the run acts on (an interrupt
// or a termination) has been noted: errno is then EINTR. A blocking output
// can hold a write past a signal; give such a one O_NONBLOCK, and a wait
// for room is then cut short too. `sent`, when
// given, is told how many bytes went out.
bool writeAll(int fd, const void* bytes, std::size_t size, bool giveUpOnSignal = false, std::size_t* sent = nullptr) noexcept;

}  // namespace host
