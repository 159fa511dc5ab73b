#include "record/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace record {

std::runtime_error writeError(const std::string& what, const std::string& path, int errorNumber)
{
    return std::runtime_error("cannot write " + what + " " + path + ": " + std::strerror(errorNumber));
}

FileBeingWritten::FileBeingWritten(const std::string& target, const char* what, const std::string& shownAs)
    : target_(os::followUserName(target)), shown_(shownAs.empty() ? target : shownAs), what_(what)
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
    if (const int error = temporary_.create(target_)) throw writeError(what_, shown_, error);
    writing_ = temporary_.path();
}

std::FILE* FileBeingWritten::open() const
{
    if (temporary_.descriptor() < 0) {
        std::FILE* file = std::fopen(writing_.c_str(), "wbe");
        if (!file) throw writeError(what_, shown_, errno);
        return file;
    }
    // A second handle on the temporary file itself, never reopened by its name.
    const int descriptor = ::fcntl(temporary_.descriptor(), F_DUPFD_CLOEXEC, 0);
    std::FILE* file = descriptor < 0 ? nullptr : ::fdopen(descriptor, "wb");
    if (!file) {
        const int error = errno;
        if (descriptor >= 0) ::close(descriptor);
        throw writeError(what_, shown_, error);
    }
    return file;
}

std::optional<std::string> FileBeingWritten::beginning(std::size_t count) const
{
    if (temporary_.descriptor() < 0) return std::nullopt;
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        const ssize_t read = ::pread(temporary_.descriptor(), bytes.data() + got, count - got, static_cast<off_t>(got));
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) break;
        got += static_cast<std::size_t>(read);
    }
    bytes.resize(got);
    return bytes;
}

void FileBeingWritten::complete()
{
    if (temporary_.descriptor() < 0) return;
    if (const int error = temporary_.replace(target_)) throw writeError(what_, shown_, error);
}

void FileBeingWritten::abandon() noexcept { temporary_.remove(); }

void checkWritable(const std::string& path, const char* what, const std::string& shownAs)
{
    // Trying is the only sure test: permissions, read-only mounts and
    // folders that are files all show up as the creation failing.
    FileBeingWritten trial(path, what, shownAs);
}

}  // namespace record
