// The calls on files, on POSIX systems: every name reached through the
// folder's open descriptor (openat with O_EXCL and O_NOFOLLOW, renameat,
// linkat, unlinkat), fsync, and fsync of the folder.
#include "os/file_calls.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "os/new_file.h"

namespace os {

namespace {

// How many links in a row are followed before the name is taken as a loop,
// as the system itself counts.
constexpr int MOST_LINKS_FOLLOWED = 40;

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A folder reached only to find names in it: no right to read it is needed.
#ifdef O_PATH
constexpr int FOLDER_FLAGS = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

class SystemCalls final : public FileCalls {
public:
    int openFolder(const std::string& path, Folder& folder) override
    {
        folder.path = path;
        folder.descriptor = ::open(path.empty() ? "." : path.c_str(), FOLDER_FLAGS);
        return folder.descriptor < 0 ? errno : 0;
    }

    void closeFolder(Folder& folder) noexcept override
    {
        if (folder.descriptor >= 0) ::close(folder.descriptor);
        folder.descriptor = -1;
    }

    int createNew(const Folder& folder, const std::string& name, int& error) override
    {
        const int descriptor = ::openat(folder.descriptor, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor < 0) error = errno;
        return descriptor;
    }

    int copyFile(int from, int to) override
    {
        char buffer[65536];
        for (off_t at = 0;;) {
            const ssize_t got = ::pread(from, buffer, sizeof buffer, at);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return errno;
            if (got == 0) return 0;
            if (const int error = writeWhole(to, buffer, static_cast<std::size_t>(got))) return error;
            at += got;
        }
    }

    int syncFile(int descriptor) override
    {
        if (::fsync(descriptor) == 0 || errno == EINVAL) return 0;
        return errno;
    }

    int keepPermissions(const Folder& folder, const std::string& name, int descriptor) override
    {
        struct stat replaced {
        }, made{};
        // Only a regular file's bits: a link there is replaced as a name, and has none of its own.
        if (::fstatat(folder.descriptor, name.c_str(), &replaced, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISREG(replaced.st_mode)) return 0;
        if (::fstat(descriptor, &made) != 0) return errno;
        const mode_t bits = replaced.st_mode & 0777;
        // Unchanged bits are not set again: a file system without them (FAT) refuses any change.
        if ((made.st_mode & 0777) == bits) return 0;
        return ::fchmod(descriptor, bits) == 0 ? 0 : errno;
    }

    int renameOver(const Folder& folder, const std::string& from, const std::string& to) override
    {
        return ::renameat(folder.descriptor, from.c_str(), folder.descriptor, to.c_str()) == 0 ? 0 : errno;
    }

    int linkNew(const Folder& folder, const std::string& existing, const std::string& name) override
    {
        return ::linkat(folder.descriptor, existing.c_str(), folder.descriptor, name.c_str(), 0) == 0 ? 0 : errno;
    }

    bool noHardLinks(int error) const override { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

    void removeName(const Folder& folder, const std::string& name) noexcept override { ::unlinkat(folder.descriptor, name.c_str(), 0); }

    void syncFolder(const Folder& folder) noexcept override
    {
        const int descriptor = ::openat(folder.descriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0) return;
        (void)::fsync(descriptor);
        ::close(descriptor);
    }
};

}  // namespace

FileCalls& systemFileCalls()
{
    static SystemCalls calls;
    return calls;
}

std::string followUserName(const std::string& name)
{
    struct stat status {};
    if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return name;
    if (::stat(name.c_str(), &status) == 0) {
        // A live link leads to its file by the file's plain name (a device
        // or a pipe behind /dev/stdout has none, and is written through the link).
        char* real = ::realpath(name.c_str(), nullptr);
        if (!real) return name;
        std::string resolved = real;
        std::free(real);
        return resolved;
    }
    if (errno != ENOENT) return name;  // a loop: refused when the name is tried
    // A dangling link, followed link by link to where its file is to be made.
    std::string current = name;
    for (int followed = 0; followed < MOST_LINKS_FOLLOWED; ++followed) {
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return name;
        target.resize(static_cast<std::size_t>(length));
        current = target.front() == '/' ? target : folderOf(current) + target;
    }
    return name;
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

}  // namespace calls

}  // namespace os
