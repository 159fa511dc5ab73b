/*
 * Settles what stands at a file name and creates, links, renames or removes it there. Calls that
 * return int give 0 for success or the errno value, so a caller need not read errno itself;
 * openForWriting returns a null stream instead.
 */
#include "os/file_names.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace os {

std::string followLinks(const std::string& name)
{
    struct stat status {};
    // A dangling link fails in realpath below, so its own name comes back, as for a plain file.
    if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return name;
    char* real = ::realpath(name.c_str(), nullptr);
    if (!real) return name;
    std::string resolved = real;
    std::free(real);
    return resolved;
}

int examineTarget(const std::string& name, Existing& existing)
{
    existing = Existing::None;
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) return 0;
    if (S_ISDIR(status.st_mode)) {
        existing = Existing::Folder;
        return 0;
    }
    existing = S_ISREG(status.st_mode) ? Existing::RegularFile : Existing::Other;
    // Opened without O_CREAT or O_TRUNC, so trying for write permission leaves the contents alone;
    // O_NONBLOCK makes a pipe with no reader fail instead of waiting.
    const int descriptor = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return errno;
    ::close(descriptor);
    return 0;
}

int createExclusively(const std::string& name)
{
    const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) return errno;
    ::close(descriptor);
    return 0;
}

std::FILE* openForWriting(const std::string& name) { return std::fopen(name.c_str(), "wbe"); }

int linkAsNew(const std::string& from, const std::string& to) { return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno; }

int replaceWith(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno; }

// A file already gone counts as removed.
int removeFile(const std::string& name) { return ::unlink(name.c_str()) == 0 || errno == ENOENT ? 0 : errno; }

long processNumber() { return static_cast<long>(::getpid()); }

}  // namespace os
