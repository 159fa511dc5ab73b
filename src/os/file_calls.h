// The calls on files that NewFile is made of, one implementation per system
// (posix/, windows/); the order in which it makes them is written once, in
// new_file.cpp. A test hands NewFile a stand-in that fails one step, to see
// what every failure leaves behind. Each step returns 0 or the errno of its
// failure. Writing and closing are the same calls on every system
// (write_all.h, file_operations.h), written once (file_calls.cpp).
#pragma once

#include <cstddef>
#include <string>

namespace os {

// The folder a new file is made in. Where the system can, it is kept open,
// and every later step on the file's names (the rename, the link, the
// clean-up) goes through it: a folder renamed meanwhile is still the one
// reached, so nothing is left behind in it and no file elsewhere is touched.
struct Folder {
    std::string path;     // "" for the current folder, else ending in its separator
    int descriptor = -1;  // the open folder; -1 where the system reaches it by its path
};

class FileCalls {
public:
    virtual ~FileCalls() = default;

    // The folder at `path` (as Folder::path says), ready for the steps below.
    virtual int openFolder(const std::string& path, Folder& folder) = 0;
    virtual void closeFolder(Folder& folder) noexcept = 0;

    // `name` in the folder created only when nothing has it, and never
    // through a link: a descriptor open for reading and writing, closed on
    // exec; -1 with the errno in `error`.
    virtual int createNew(const Folder& folder, const std::string& name, int& error) = 0;

    virtual int writeWhole(int descriptor, const void* bytes, std::size_t size);
    // The whole of one open file into another.
    virtual int copyFile(int from, int to) = 0;
    // The file's bytes onto the disk; a file system that cannot is no failure.
    virtual int syncFile(int descriptor) = 0;
    // A network or quota file system may say only here that the bytes did not get there.
    virtual int closeFile(int descriptor);

    // The permission bits of the regular file `name` in the folder, when
    // there is one, given to the open file that is to replace it.
    virtual int keepPermissions(const Folder& folder, const std::string& name, int descriptor) = 0;
    // `from` renamed over `to` in the folder, replacing a file there.
    virtual int renameOver(const Folder& folder, const std::string& from, const std::string& to) = 0;
    // A second name `name` for the file `existing`, only when nothing has it.
    virtual int linkNew(const Folder& folder, const std::string& existing, const std::string& name) = 0;
    // Whether linkNew's failure says that the file system has no hard links.
    virtual bool noHardLinks(int error) const = 0;

    virtual void removeName(const Folder& folder, const std::string& name) noexcept = 0;
    // The folder's entries onto the disk, as far as the system can.
    virtual void syncFolder(const Folder& folder) noexcept = 0;
};

// This system's calls.
FileCalls& systemFileCalls();

namespace calls {

// The folder part of a path ("" for the current folder, else ending in its
// separator) and the rest.
std::size_t nameStart(const std::string& path);

// This process's id, for names no other process picks.
unsigned long processId();

}  // namespace calls

}  // namespace os
