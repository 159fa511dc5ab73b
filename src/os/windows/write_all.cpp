// A write on Windows, through the C library's descriptors; its outputs are
// never non-blocking, so a failed write is not waited on.
#include "os/write_all.h"

#include <io.h>

namespace os::calls {

long writeSome(int fd, const void* bytes, std::size_t size) noexcept
{
    // The C library's write takes an unsigned count: the buffer in parts of at most 1 GiB.
    const unsigned part = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    return ::_write(fd, bytes, part);
}

bool waitedWhileFull(int) noexcept { return false; }

}  // namespace os::calls
