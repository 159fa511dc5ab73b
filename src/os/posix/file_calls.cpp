// The calls on files, on POSIX systems: open with O_EXCL and O_NOFOLLOW,
// fsync, rename or link, and fsync of the folder.
#include "os/file_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "os/replace_file.h"
#include "os/write_all.h"

namespace os {

std::string followUserName(const std::string& name)
{
    struct stat status {};
    // lstat looks at the link itself, where stat would look through it. A name that does not exist
    // or is no link comes back unchanged.
    if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return name;
    // With a null buffer realpath allocates the result, hence the free below. It fails for a link
    // whose target is missing, and then the link's own name is returned.
    char* real = ::realpath(name.c_str(), nullptr);
    if (!real) return name;
    std::string resolved = real;
    std::free(real);
    return resolved;
}

namespace calls {

std::size_t nameStart(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // For "a/b.png" this is 2, the index of 'b'. With no slash it is 0, so the folder part before
    // it is empty.
    return slash == std::string::npos ? 0 : slash + 1;
}

unsigned long processId() { return static_cast<unsigned long>(::getpid()); }

int createNew(const std::string& name, int& error)
{
    const int descriptor = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) error = errno;
    return descriptor;
}

int writeWhole(int descriptor, const void* bytes, std::size_t size)
{
    // A write that returns 0 fails without setting errno. Clearing it first keeps an older value
    // from being reported; EIO stands in for such a failure.
    errno = 0;
    if (writeAll(descriptor, bytes, size)) return 0;
    return errno != 0 ? errno : EIO;
}

int copyFile(int from, int to)
{
    char buffer[65536];
    // pread takes its own offset, so the copy starts at byte 0 wherever earlier writes left the
    // position of `from`, and leaves that position alone.
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(from, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return 0;
        if (const int error = writeWhole(to, buffer, static_cast<std::size_t>(got))) return error;
        at += got;
    }
}

int syncFile(int descriptor)
{
    // EINVAL comes from a file that cannot be synced, which counts as success.
    if (::fsync(descriptor) == 0 || errno == EINVAL) return 0;
    return errno;
}

int closeFile(int descriptor) { return ::close(descriptor) == 0 ? 0 : errno; }

int renameOver(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno; }

int linkNew(const std::string& existing, const std::string& name) { return ::link(existing.c_str(), name.c_str()) == 0 ? 0 : errno; }

bool noHardLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

void removeName(const std::string& name) noexcept { ::unlink(name.c_str()); }

void syncFolderOf(const std::string& path) noexcept
{
    const std::string folder = path.substr(0, nameStart(path));
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The sync is a best effort: nothing is reported, since the file already has its name by then.
    if (descriptor < 0) return;
    (void)::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace calls

}  // namespace os
