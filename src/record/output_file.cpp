#include "record/output_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include "os/file_names.h"

namespace record {

namespace {

// Numbers the temporary files of one process, so that no two share a name.
std::atomic<unsigned> temporaryCount{0};

// ".NAME.verluhe-PID-N" in the target's own folder, so that the rename
// stays on one file system.
std::string temporaryName(const std::string& target)
{
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + name + ".verluhe-" + std::to_string(os::processNumber()) + "-" + std::to_string(temporaryCount++);
}

}  // namespace

std::runtime_error writeError(const std::string& what, const std::string& path, int errorNumber)
{
    return std::runtime_error("cannot write " + what + " " + path + ": " + std::strerror(errorNumber));
}

FileBeingWritten::FileBeingWritten(const std::string& target, const char* what, const std::string& shownAs)
    : target_(os::followLinks(target)), shown_(shownAs.empty() ? target : shownAs), what_(what)
{
    os::Existing existing = os::Existing::None;
    // A file the user may not write stays as it is, even where its folder would allow replacing it.
    const int refused = os::examineTarget(target_, existing);
    if (existing == os::Existing::Folder) throw writeError(what_, shown_, EISDIR);
    if (refused != 0) throw writeError(what_, shown_, refused);
    if (existing == os::Existing::Other) {
        writing_ = target_;
        return;
    }
    for (;;) {
        writing_ = temporaryName(target_);
        const int error = os::createExclusively(writing_);
        if (error == 0) {
            pending_ = true;
            return;
        }
        if (error != EEXIST) throw writeError(what_, shown_, error);
    }
}

FileBeingWritten::~FileBeingWritten() { abandon(); }

std::FILE* FileBeingWritten::open() const
{
    std::FILE* file = os::openForWriting(writing_);
    if (!file) throw writeError(what_, shown_, errno);
    return file;
}

void FileBeingWritten::complete()
{
    if (!pending_) return;
    pending_ = false;
    if (const int error = os::replaceWith(writing_, target_); error != 0) {
        os::removeFile(writing_);
        throw writeError(what_, shown_, error);
    }
}

void FileBeingWritten::abandon() noexcept
{
    if (!pending_) return;
    pending_ = false;
    os::removeFile(writing_);
}

void checkWritable(const std::string& path, const char* what, const std::string& shownAs)
{
    // Trying is the only sure test: permissions, read-only mounts and
    // folders that are files all show up as the creation failing.
    FileBeingWritten trial(path, what, shownAs);
}

}  // namespace record
