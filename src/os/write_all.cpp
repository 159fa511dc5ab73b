/*
 * Repeats the system's partial writes until the buffer is used up or the output fails.
 */
#include "os/write_all.h"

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
        const long written = calls::writeSome(fd, next, size);
        if (written > 0) {
            // Of 10 bytes with 4 taken, the next round starts at byte 4 with 6 left.
            next += written;
            done += static_cast<std::size_t>(written);
            size -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && calls::waitedWhileFull(fd)) {
            continue;
        } else {
            // A write of 0 bytes ends here too, so the loop cannot spin without progress.
            return false;
        }
    }
    return true;
}

}  // namespace os
