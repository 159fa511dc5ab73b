// Files written whole or not at all: the order of the steps, the same on
// every system; the calls themselves are the system's (file_calls.h).
#include <atomic>
#include <cerrno>

#include "os/file_calls.h"
#include "os/replace_file.h"

namespace os {

namespace {

// Numbers the temporary files of one process, so that no two share a name.
std::atomic<unsigned> temporaryCount{0};

// How many taken temporary names are passed over before giving up.
constexpr int TEMPORARY_NAME_TRIES = 100;
// A temporary name keeps this much of its target's name, to stay within
// the longest name a folder takes.
constexpr std::size_t KEPT_NAME_LENGTH = 200;

}  // namespace

NewFile::~NewFile() { remove(); }

int NewFile::create(const std::string& target)
{
    remove();
    const std::size_t start = calls::nameStart(target);
    const std::string prefix =
        target.substr(0, start) + "." + target.substr(start, KEPT_NAME_LENGTH) + ".verluhe-" + std::to_string(calls::processId()) + "-";
    for (int attempt = 0; attempt < TEMPORARY_NAME_TRIES; ++attempt) {
        const std::string candidate = prefix + std::to_string(temporaryCount++);
        // Never through a link, never a file that is there: a name planted
        // where the program will write is passed over.
        int error = 0;
        const int descriptor = calls::createNew(candidate, error);
        if (descriptor >= 0) {
            path_ = candidate;
            descriptor_ = descriptor;
            return 0;
        }
        if (error != EEXIST) return error;
    }
    return EEXIST;
}

int NewFile::write(const void* bytes, std::size_t size)
{
    if (descriptor_ < 0) return EBADF;
    return calls::writeWhole(descriptor_, bytes, size);
}

int NewFile::closeSynced()
{
    int error = calls::syncFile(descriptor_);
    if (const int closing = calls::closeFile(descriptor_); error == 0) error = closing;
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
    if (const int error = calls::renameOver(path_, target)) {
        remove();
        return error;
    }
    path_.clear();
    calls::syncFolderOf(target);
    return 0;
}

int NewFile::placeAsNew(const std::string& name, NoReplace how)
{
    if (descriptor_ < 0) return EBADF;
    if (const int error = calls::syncFile(descriptor_)) {
        remove();
        return error;
    }
    if (how == NoReplace::ByLink) {
        // A link never replaces a file, and the picture appears whole.
        const int error = calls::linkNew(path_, name);
        if (error == 0) {
            remove();
            calls::syncFolderOf(name);
            return 0;
        }
        if (error == EEXIST) return EEXIST;
        if (!calls::noHardLinks(error)) {
            remove();
            return error;
        }
    }
    int error = 0;
    const int made = calls::createNew(name, error);
    if (made < 0) {
        if (error != EEXIST) remove();
        return error;
    }
    error = calls::copyFile(descriptor_, made);
    if (error == 0) error = calls::syncFile(made);
    if (const int closing = calls::closeFile(made); error == 0) error = closing;
    if (error != 0) calls::removeName(name);  // half a copy is no file of the user's
    remove();
    if (error == 0) calls::syncFolderOf(name);
    return error;
}

void NewFile::remove() noexcept
{
    if (descriptor_ >= 0) calls::closeFile(descriptor_);
    descriptor_ = -1;
    if (!path_.empty()) calls::removeName(path_);
    path_.clear();
}

}  // namespace os
