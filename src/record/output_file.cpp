#include "record/output_file.h"

#include <cerrno>
#include <cstring>

#include "os/file_operations.h"
#include "record/record_target.h"

namespace record {

std::runtime_error writeError(const std::string& what, const std::string& path, int errorNumber)
{
    return std::runtime_error("cannot write " + what + " " + path + ": " + std::strerror(errorNumber));
}

FileBeingWritten::FileBeingWritten(const std::string& target, const char* what, const std::string& shownAs)
    : target_(target), shown_(shownAs.empty() ? target : shownAs), what_(what)
{
    if (namesStandardOutput(target)) {
        if (target == STANDARD_OUTPUT) shown_ = STANDARD_OUTPUT_SHOWN;
        writing_ = STANDARD_OUTPUT;
        return;
    }
    target_ = os::followUserName(target);
    os::Existing existing = os::Existing::None;
    // A file the user may not write stays as it is, even where its folder would allow replacing it.
    const int refused = os::examineTarget(target_, existing);
    if (existing == os::Existing::Folder) throw writeError(what_, shown_, EISDIR);
    if (refused != 0) throw writeError(what_, shown_, refused);
    if (existing == os::Existing::Other) {
        writing_ = target_;
        return;
    }
    // The temporary name is kept short; the name it is to take is tried now, not at the end.
    if (const int error = existing == os::Existing::None ? os::nameFitsFolder(target_) : 0) throw writeError(what_, shown_, error);
    if (const int error = temporary_.create(target_)) throw writeError(what_, shown_, error);
    writing_ = temporary_.path();
}

std::FILE* FileBeingWritten::open() const
{
    if (writing_ == STANDARD_OUTPUT) {
        std::FILE* file = os::standardOutputStream();
        if (!file) throw writeError(what_, shown_, errno);
        return file;
    }
    if (temporary_.descriptor() < 0) {
        std::FILE* file = os::openForWriting(writing_);
        if (!file) throw writeError(what_, shown_, errno);
        return file;
    }
    // A second handle on the temporary file itself, never reopened by its name.
    std::FILE* file = os::secondStream(temporary_.descriptor());
    if (!file) throw writeError(what_, shown_, errno);
    return file;
}

std::optional<std::string> FileBeingWritten::beginning(std::size_t count) const
{
    if (temporary_.descriptor() < 0) return std::nullopt;
    std::string bytes(count, '\0');
    bytes.resize(os::readFromStart(temporary_.descriptor(), bytes.data(), count));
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
