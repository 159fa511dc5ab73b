// Files the recordings write. A recording is written under a temporary name
// beside its target and put in place only when it is complete (synced to
// the disk first), so that no half-written file ever sits under the user's
// name, however the run ends; a recording that fails or is abandoned leaves
// the file that was there before untouched. The target is a name the user
// gave: a link there is followed, and the file it leads to is replaced.
#pragma once

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "os/new_file.h"

namespace record {

// How standard output (the name "-") is named in messages.
inline constexpr const char* STANDARD_OUTPUT_SHOWN = "(standard output)";

// "cannot write WHAT PATH: <reason of errno>".
std::runtime_error writeError(const std::string& what, const std::string& path, int errorNumber);

class FileBeingWritten {
public:
    // Makes the temporary file beside `target`. Throws std::runtime_error
    // naming the file (as `shownAs` when given: the name the user wrote,
    // where `target` is made from it) when it cannot be made or the target
    // cannot be written (no such folder, no permission, a folder, a name
    // longer than the folder takes). Standard output ("-", /dev/stdout) is written directly.
    FileBeingWritten(const std::string& target, const char* what, const std::string& shownAs = {});
    // Removes the temporary file unless it was completed.
    ~FileBeingWritten() = default;
    FileBeingWritten(const FileBeingWritten&) = delete;
    FileBeingWritten& operator=(const FileBeingWritten&) = delete;

    // Where the bytes go until the file is complete. A target that is not
    // a regular file (a device, a pipe) is written directly.
    const std::string& path() const { return writing_; }
    const std::string& target() const { return target_; }
    // The name messages give it.
    const std::string& shown() const { return shown_; }

    // The file, opened for writing and closed on exec; the caller closes it.
    std::FILE* open() const;

    // The first `count` bytes written so far (fewer when the file is
    // shorter); nothing when the target is written directly.
    std::optional<std::string> beginning(std::size_t count) const;

    // The file is complete: synced and renamed into place, with the
    // permission bits of the file it replaces. Throws naming the target.
    void complete();
    // The file is given up: removed; the target stays as it was.
    void abandon() noexcept;

private:
    std::string target_;
    std::string shown_;
    const char* what_;
    std::string writing_;
    os::NewFile temporary_;  // none when the target is written directly
};

// Throws std::runtime_error naming the file when it cannot be created or
// written; leaves nothing behind.
void checkWritable(const std::string& path, const char* what, const std::string& shownAs = {});

}  // namespace record
