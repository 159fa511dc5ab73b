// A write on POSIX, and a wait while a non-blocking output is full.
#include "os/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace os::calls {

long writeSome(int fd, const void* bytes, std::size_t size) noexcept { return static_cast<long>(::write(fd, bytes, size)); }

bool waitedWhileFull(int fd) noexcept
{
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    pollfd ready{fd, POLLOUT, 0};
    ::poll(&ready, 1, 100);
    return true;
}

}  // namespace os::calls
