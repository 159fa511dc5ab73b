// Files written whole or not at all. A new file is made under a temporary
// name in the folder of the file it is to become, written, synced to the
// disk, and only then given its name; the folder is synced after the
// rename, so that a power cut leaves the old file or the new one there,
// never an empty one.
//
// Which names are followed: only a name the user gave. A symbolic link
// there leads to the file that is replaced (followUserName), and the link
// stays. The program's own names — the temporary names, and the names it
// picks for itself (a screenshot's) — are only ever created new
// (O_CREAT | O_EXCL | O_NOFOLLOW), so that a link or a file planted at one
// is never opened, written through or replaced.
#pragma once

#include <cstddef>
#include <string>

#include "os/file_calls.h"

namespace os {

// The file a name the user gave leads to: a symbolic link is followed (all
// the way), so that the file it points at is the one replaced; a link whose
// file is not there yet leads to where it is to be made.
std::string followUserName(const std::string& name);

// How placeAsNew keeps from replacing a file that has the name.
enum class NoReplace {
    // A second name linked to the file, then the temporary one removed; where
    // the folder's file system has no hard links (FAT), by exclusive creation.
    ByLink,
    // The name created exclusively and the bytes copied into it.
    ByExclusiveCreation,
};

// The file is made in one folder and kept there: its temporary name, the
// name it is given and its clean-up are all in the folder it was made in,
// reached through that folder even when the folder is renamed meanwhile.
class NewFile {
public:
    // `calls` are the system's, or a test's stand-in.
    explicit NewFile(FileCalls& calls = systemFileCalls()) : calls_(&calls) {}
    // Removes the file unless it was put in place.
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Makes an empty file under a fresh temporary name beside `target`
    // (".NAME.verluhe-PID-N" in target's folder, so that the rename stays on
    // one file system). 0, or the errno of the failure.
    int create(const std::string& target);

    // Where the bytes are, until the file is put in place or removed.
    const std::string& path() const { return path_; }
    // The file, open for reading and writing and closed on exec; -1 when none.
    int descriptor() const { return descriptor_; }

    // Appends all the bytes. 0 or errno.
    int write(const void* bytes, std::size_t size);

    // Given the permission bits of the regular file at `target`, synced,
    // closed and renamed over `target` (a file there is replaced), then the
    // folder synced; `target` is in the folder the file was made in. 0 or
    // errno; on a failure the file is removed and the target stays.
    int replace(const std::string& target);

    // Synced and given the name `name` (in the folder the file was made in)
    // only when no file has that name: EEXIST when one has (the file stays,
    // for another name); 0 or another errno, after which neither the file
    // nor any part of it is left.
    int placeAsNew(const std::string& name, NoReplace how = NoReplace::ByLink);

    // Given up: removed.
    void remove() noexcept;

private:
    int closeSynced();
    int placeByCopy(const std::string& name);

    FileCalls* calls_;
    Folder folder_;
    std::string name_;  // the temporary name in the folder; empty when none
    std::string path_;  // the folder's path and the temporary name
    int descriptor_ = -1;
};

}  // namespace os
