#include "os/write_all.h"

#include <io.h>

#include <cerrno>

namespace os {

bool writeAll(int fd, const void* bytes, std::size_t size) noexcept
{
    std::size_t written = 0;
    return writeAll(fd, bytes, size, written);
}

bool writeAll(int fd, const void* bytes, std::size_t size, std::size_t& done) noexcept
{
    const auto* next = static_cast<const unsigned char*>(bytes);
    done = 0;
    while (size > 0) {
        // The C library's write takes an unsigned count: the buffer in parts of at most 1 GiB.
        const unsigned part = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
        const int written = ::_write(fd, next, part);
        if (written > 0) {
            next += written;
            done += static_cast<std::size_t>(written);
            size -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace os
