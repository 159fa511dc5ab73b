/*
 * Examines, identifies, reads and writes files for the rest of the program, by name or by open
 * descriptor. Names are looked up with stat, which follows links, so the answers concern the file
 * a link leads to. Failures come back as errno values, empty optionals, null streams or short
 * counts, depending on the function; nothing here throws an error of its own.
 */
#include "os/file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace os {

namespace {

// Device and inode together name one file, so two paths or hard links to it give equal text:
// device 8, inode 42 becomes "@8:42".
std::string identityText(const struct stat& status) { return "@" + std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino); }

}  // namespace

Existing existingAt(const std::string& name)
{
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) return Existing::None;
    if (S_ISDIR(status.st_mode)) return Existing::Folder;
    return S_ISREG(status.st_mode) ? Existing::RegularFile : Existing::Other;
}

int examineTarget(const std::string& name, Existing& existing)
{
    existing = existingAt(name);
    // A name that leads nowhere for another reason than a missing file (a loop of links) is refused.
    struct stat status {};
    // existingAt folds every stat failure into None, so stat is asked again for its errno; only
    // ENOENT means the name is free.
    if (existing == Existing::None && ::stat(name.c_str(), &status) != 0 && errno != ENOENT) return errno;
    if (existing == Existing::None || existing == Existing::Folder) return 0;
    const int descriptor = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return errno;
    ::close(descriptor);
    return 0;
}

int nameFitsFolder(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
    // Counts the bytes of the last part alone: "out/a.png" has its slash at 3, so 9 - 4 = 5 is
    // held against the limit of "out/".
    const std::size_t length = name.size() - (slash == std::string::npos ? 0 : slash + 1);
    errno = 0;
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (longest < 0) return 0;  // no limit, or no folder
    return length > static_cast<std::size_t>(longest) ? ENAMETOOLONG : 0;
}

std::optional<FileIdentity> identityOf(const std::string& name)
{
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{identityText(status), S_ISREG(status.st_mode)};
}

std::optional<FileIdentity> identityOfStandardOutput()
{
    struct stat status {};
    if (::fstat(STDOUT_FILENO, &status) != 0) return std::nullopt;
    return FileIdentity{identityText(status), S_ISREG(status.st_mode)};
}

// Reads at most limit + 1 bytes, so a text longer than `limit` tells the caller that the file is
// too big: with a limit of 10, a file of 50 bytes gives 11. Something that is neither a regular
// file nor a folder gives 0 with `regular` false and no text.
int readSmallFile(const std::string& name, std::size_t limit, std::string& text, bool& regular)
{
    regular = false;
    text.clear();
    // Without blocking, so that a pipe or a device there cannot hold the start.
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return errno;
    struct stat status {};
    int error = ::fstat(descriptor, &status) == 0 ? 0 : errno;
    if (error == 0 && S_ISDIR(status.st_mode)) error = EISDIR;
    regular = error == 0 && S_ISREG(status.st_mode);
    text.resize(limit + 1);
    std::size_t got = 0;
    while (regular && got < text.size()) {
        const ssize_t read = ::read(descriptor, text.data() + got, text.size() - got);
        if (read < 0 && errno == EINTR) continue;
        // The bytes read before the failure stay in `text`, so the returned error has to be
        // checked first.
        if (read < 0) error = errno;
        if (read <= 0) break;
        got += static_cast<std::size_t>(read);
    }
    ::close(descriptor);
    text.resize(got);
    return error;
}

// Returns the descriptor, or -1 with errno set, unlike the calls here that return the error
// itself.
int openToWrite(const std::string& name) { return ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666); }

int closeDescriptor(int descriptor) { return ::close(descriptor) == 0 ? 0 : errno; }

void dropLastBytes(int descriptor, std::size_t count)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return;
    // Counted back from the write position, not the file's size: at 100, dropping 30 cuts the file
    // to 70. A failed lseek gives -1 and leaves the file as it is.
    const off_t end = ::lseek(descriptor, 0, SEEK_CUR);
    if (end < static_cast<off_t>(count)) return;
    // A file that cannot be shortened keeps the part line: there is no one
    // left to tell (the write that broke it already failed).
    if (::ftruncate(descriptor, end - static_cast<off_t>(count)) != 0) return;
}

std::FILE* openForWriting(const std::string& name) { return std::fopen(name.c_str(), "wbe"); }

std::FILE* secondStream(int descriptor)
{
    // The stream owns a duplicate, so fclose on it leaves the caller's descriptor open; both still
    // share one file position.
    const int second = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    std::FILE* file = second < 0 ? nullptr : ::fdopen(second, "wb");
    if (!file && second >= 0) {
        // close may overwrite errno, and the caller needs the reason fdopen failed.
        const int error = errno;
        ::close(second);
        errno = error;
    }
    return file;
}

std::FILE* standardOutputStream() { return secondStream(STDOUT_FILENO); }

// pread leaves the descriptor's position alone, so writing can go on where it was. A result below
// `count` means the file ended or a read failed.
std::size_t readFromStart(int descriptor, void* bytes, std::size_t count)
{
    std::size_t got = 0;
    while (got < count) {
        const ssize_t read = ::pread(descriptor, static_cast<char*>(bytes) + got, count - got, static_cast<off_t>(got));
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) break;
        got += static_cast<std::size_t>(read);
    }
    return got;
}

}  // namespace os
