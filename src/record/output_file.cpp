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

void checkWritable(const std::string& path, const std::string& what, const std::string& shownAs)
{
    const std::string& named = shownAs.empty() ? path : shownAs;
    // Trying is the only sure test: permissions, read-only mounts and
    // folders that are files all show up as the creation failing.
    int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor >= 0) {
        ::close(descriptor);
        ::unlink(path.c_str());
        return;
    }
    if (errno != EEXIST) throw writeError(what, named, errno);
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) throw writeError(what, named, EISDIR);
    descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) throw writeError(what, named, errno);
    ::close(descriptor);
}

std::FILE* openForWriting(const std::string& path, const std::string& what)
{
    std::FILE* file = std::fopen(path.c_str(), "wbe");
    if (!file) throw writeError(what, path, errno);
    return file;
}

}  // namespace record
