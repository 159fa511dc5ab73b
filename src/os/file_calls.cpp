// The steps of FileCalls that are the same calls on every system.
#include "os/file_calls.h"

#include <cerrno>

#include "os/file_operations.h"
#include "os/write_all.h"

namespace os {

int FileCalls::writeWhole(int descriptor, const void* bytes, std::size_t size)
{
    errno = 0;
    if (writeAll(descriptor, bytes, size)) return 0;
    return errno != 0 ? errno : EIO;
}

int FileCalls::closeFile(int descriptor) { return closeDescriptor(descriptor); }

}  // namespace os
