#include "record/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace record {

namespace {

// Numbers the temporary files of one process, so that no two share a name.
std::atomic<unsigned> temporaryCount{0};

// The file a name leads to: a symbolic link is followed, so that the file
// it points at is the one replaced, not the link.
std::string followLinks(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string resolved = real;
    std::free(real);
    return resolved;
}

// ".NAME.verluhe-PID-N" in the target's own folder, so that the rename
// stays on one file system.
std::string temporaryName(const std::string& target)
{
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + name + ".verluhe-" + std::to_string(::getpid()) + "-" + std::to_string(temporaryCount++);
}

}  // namespace

std::runtime_error writeError(const std::string& what, const std::string& path, int errorNumber)
{
    return std::runtime_error("cannot write " + what + " " + path + ": " + std::strerror(errorNumber));
}

FileBeingWritten::FileBeingWritten(const std::string& target, const char* what, const std::string& shownAs)
    : target_(followLinks(target)), shown_(shownAs.empty() ? target : shownAs), what_(what)
{
    struct stat status {};
    if (::stat(target_.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) throw writeError(what_, shown_, EISDIR);
        // A file the user may not write stays as it is, even where its folder would allow replacing it.
        const int existing = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
        if (existing < 0) throw writeError(what_, shown_, errno);
        ::close(existing);
        if (!S_ISREG(status.st_mode)) {
            writing_ = target_;
            return;
        }
    }
    for (;;) {
        writing_ = temporaryName(target_);
        const int descriptor = ::open(writing_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            ::close(descriptor);
            pending_ = true;
            return;
        }
        if (errno != EEXIST) throw writeError(what_, shown_, errno);
    }
}

FileBeingWritten::~FileBeingWritten() { abandon(); }

std::FILE* FileBeingWritten::open() const
{
    std::FILE* file = std::fopen(writing_.c_str(), "wbe");
    if (!file) throw writeError(what_, shown_, errno);
    return file;
}

void FileBeingWritten::complete()
{
    if (!pending_) return;
    pending_ = false;
    if (::rename(writing_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        ::unlink(writing_.c_str());
        throw writeError(what_, shown_, error);
    }
}

void FileBeingWritten::abandon() noexcept
{
    if (!pending_) return;
    pending_ = false;
    ::unlink(writing_.c_str());
}

void checkWritable(const std::string& path, const char* what, const std::string& shownAs)
{
    // Trying is the only sure test: permissions, read-only mounts and
    // folders that are files all show up as the creation failing.
    FileBeingWritten trial(path, what, shownAs);
}

}  // namespace record
