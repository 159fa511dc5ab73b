// Files written whole or not at all: the order of the steps, the same on
// every system; the calls themselves are the system's (file_calls.h).
#include <atomic>
#include <cerrno>

#include "os/file_calls.h"
#include "os/new_file.h"

namespace os {

namespace {

// Numbers the temporary files of one process, so that no two share a name.
std::atomic<unsigned> temporaryCount{0};

// How many taken temporary names are passed over before giving up.
constexpr int TEMPORARY_NAME_TRIES = 100;
// A temporary name keeps this much of its target's name, to stay within
// the longest name a folder takes.
constexpr std::size_t KEPT_NAME_LENGTH = 200;

// The name part of a path in the folder the file was made in.
std::string nameIn(const std::string& path) { return path.substr(calls::nameStart(path)); }

}  // namespace

NewFile::~NewFile() { remove(); }

int NewFile::create(const std::string& target)
{
    remove();
    const std::size_t start = calls::nameStart(target);
    if (const int error = calls_->openFolder(target.substr(0, start), folder_)) return error;
    const std::string prefix = "." + target.substr(start, KEPT_NAME_LENGTH) + ".verluhe-" + std::to_string(calls::processId()) + "-";
    for (int attempt = 0; attempt < TEMPORARY_NAME_TRIES; ++attempt) {
        const std::string candidate = prefix + std::to_string(temporaryCount++);
        // Never through a link, never a file that is there: a name planted
        // where the program will write is passed over.
        int error = 0;
        const int descriptor = calls_->createNew(folder_, candidate, error);
        if (descriptor >= 0) {
            name_ = candidate;
            path_ = folder_.path + candidate;
            descriptor_ = descriptor;
            return 0;
        }
        if (error != EEXIST) {
            calls_->closeFolder(folder_);
            return error;
        }
    }
    calls_->closeFolder(folder_);
    return EEXIST;
}

int NewFile::write(const void* bytes, std::size_t size)
{
    if (descriptor_ < 0) return EBADF;
    return calls_->writeWhole(descriptor_, bytes, size);
}

int NewFile::closeSynced()
{
    int error = calls_->syncFile(descriptor_);
    // A close that fails says the bytes may not be there, even after a sync that did not.
    if (const int closing = calls_->closeFile(descriptor_); error == 0) error = closing;
    descriptor_ = -1;
    return error;
}

int NewFile::replace(const std::string& target)
{
    if (descriptor_ < 0) return EBADF;
    const std::string targetName = nameIn(target);
    int error = calls_->keepPermissions(folder_, targetName, descriptor_);
    if (const int closing = closeSynced(); error == 0) error = closing;
    if (error == 0) error = calls_->renameOver(folder_, name_, targetName);
    if (error != 0) {
        remove();
        return error;
    }
    name_.clear();
    path_.clear();
    calls_->syncFolder(folder_);
    calls_->closeFolder(folder_);
    return 0;
}

int NewFile::placeAsNew(const std::string& name, NoReplace how)
{
    if (descriptor_ < 0) return EBADF;
    if (const int error = calls_->syncFile(descriptor_)) {
        remove();
        return error;
    }
    if (how == NoReplace::ByExclusiveCreation) return placeByCopy(name);
    // A link never replaces a file, and the picture appears whole.
    const std::string placed = nameIn(name);
    int error = calls_->linkNew(folder_, name_, placed);
    if (error == EEXIST) return EEXIST;
    if (error != 0 && calls_->noHardLinks(error)) return placeByCopy(name);
    if (error == 0) {
        // Closed only now, the bytes there to copy had the link failed; a
        // close that fails takes the new name away again.
        error = calls_->closeFile(descriptor_);
        descriptor_ = -1;
        if (error != 0) calls_->removeName(folder_, placed);
    }
    if (error == 0) calls_->syncFolder(folder_);
    remove();
    return error;
}

// The name created exclusively and the bytes copied into it; a copy that
// fails at any step is taken away, so that no part of a file has the name.
int NewFile::placeByCopy(const std::string& name)
{
    const std::string placed = nameIn(name);
    int error = 0;
    const int made = calls_->createNew(folder_, placed, error);
    if (made < 0) {
        if (error != EEXIST) remove();
        return error;
    }
    error = calls_->copyFile(descriptor_, made);
    if (error == 0) error = calls_->syncFile(made);
    if (const int closing = calls_->closeFile(made); error == 0) error = closing;
    if (error != 0) calls_->removeName(folder_, placed);
    if (error == 0) calls_->syncFolder(folder_);
    // The temporary file's own close says nothing of the copy, whose bytes are on the disk.
    remove();
    return error;
}

void NewFile::remove() noexcept
{
    if (descriptor_ >= 0) calls_->closeFile(descriptor_);
    descriptor_ = -1;
    if (!name_.empty()) calls_->removeName(folder_, name_);
    name_.clear();
    path_.clear();
    calls_->closeFolder(folder_);
}

}  // namespace os
