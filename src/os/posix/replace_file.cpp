// Files written whole or not at all, on POSIX systems: open with O_EXCL and
// O_NOFOLLOW, fsync, rename or link, and fsync of the folder.
#include "os/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace os {

namespace {

// Numbers the temporary files of one process, so that no two share a name.
std::atomic<unsigned> temporaryCount{0};

// How many taken temporary names are passed over before giving up.
constexpr int TEMPORARY_NAME_TRIES = 100;
// A temporary name keeps this much of its target's name, to stay within
// the longest name a folder takes.
constexpr std::size_t KEPT_NAME_LENGTH = 200;

struct SplitName {
    std::string folder;  // "" for the current folder, else ending in '/'
    std::string name;
};

SplitName splitName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The folder's entries onto the disk, so that a rename in it survives a
// power cut. As far as the file system allows: some cannot sync a folder.
void syncFolderOf(const std::string& path)
{
    const std::string folder = splitName(path).folder;
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    (void)::fsync(descriptor);
    ::close(descriptor);
}

// fsync, where a file system that cannot sync (EINVAL) is no failure.
int syncFile(int descriptor)
{
    if (::fsync(descriptor) == 0 || errno == EINVAL) return 0;
    return errno;
}

int writeWhole(int descriptor, const void* bytes, std::size_t size)
{
    const auto* next = static_cast<const unsigned char*>(bytes);
    while (size > 0) {
        const ssize_t written = ::write(descriptor, next, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return written < 0 ? errno : EIO;
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Copies the whole of one open file into another.
int copyFile(int from, int to)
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

// Whether a failed link() says that the file system has no hard links.
bool noHardLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

}  // namespace

std::string followUserName(const std::string& name)
{
    struct stat status {};
    if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return name;
    char* real = ::realpath(name.c_str(), nullptr);
    if (!real) return name;
    std::string resolved = real;
    std::free(real);
    return resolved;
}

NewFile::~NewFile() { remove(); }

int NewFile::create(const std::string& target)
{
    remove();
    const SplitName split = splitName(target);
    const std::string prefix = split.folder + "." + split.name.substr(0, KEPT_NAME_LENGTH) + ".verluhe-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < TEMPORARY_NAME_TRIES; ++attempt) {
        const std::string candidate = prefix + std::to_string(temporaryCount++);
        // Never through a link, never a file that is there: a name planted
        // where the program will write is passed over.
        const int descriptor = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            path_ = candidate;
            descriptor_ = descriptor;
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

int NewFile::write(const void* bytes, std::size_t size)
{
    if (descriptor_ < 0) return EBADF;
    return writeWhole(descriptor_, bytes, size);
}

int NewFile::closeSynced()
{
    int error = syncFile(descriptor_);
    if (::close(descriptor_) != 0 && error == 0) error = errno;
    descriptor_ = -1;
    return error;
}

int NewFile::replace(const std::string& target)
{
    if (descriptor_ < 0) return EBADF;
    if (const int error = closeSynced()) {
        remove();
        return error;
    }
    if (::rename(path_.c_str(), target.c_str()) != 0) {
        const int error = errno;
        remove();
        return error;
    }
    path_.clear();
    syncFolderOf(target);
    return 0;
}

int NewFile::placeAsNew(const std::string& name, NoReplace how)
{
    if (descriptor_ < 0) return EBADF;
    if (const int error = syncFile(descriptor_)) {
        remove();
        return error;
    }
    if (how == NoReplace::ByLink) {
        // A link never replaces a file, and the picture appears whole.
        if (::link(path_.c_str(), name.c_str()) == 0) {
            remove();
            syncFolderOf(name);
            return 0;
        }
        const int error = errno;
        if (error == EEXIST) return EEXIST;
        if (!noHardLinks(error)) {
            remove();
            return error;
        }
    }
    const int made = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (made < 0) {
        const int error = errno;
        if (error != EEXIST) remove();
        return error;
    }
    int error = copyFile(descriptor_, made);
    if (error == 0) error = syncFile(made);
    if (::close(made) != 0 && error == 0) error = errno;
    if (error != 0) ::unlink(name.c_str());  // half a copy is no file of the user's
    remove();
    if (error == 0) syncFolderOf(name);
    return error;
}

void NewFile::remove() noexcept
{
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
}

}  // namespace os
