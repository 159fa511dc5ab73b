// The few file operations whose calls differ per system, beside the whole
// file replacement of new_file.h: what is at a name and whether this
// process may write it, which file a name leads to (its identity), reading
// a small file without waiting on a pipe, and the descriptors and streams
// the frame log and the recordings write through. Files are opened in
// binary and are not inherited by children. A failure is the errno of it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace os {

enum class Existing { None, RegularFile, Folder, Other };

Existing existingAt(const std::string& name);

// What is at `name`, and whether this process may write it: EACCES and the
// like when an existing file cannot be opened for writing (a pipe or device
// is opened without waiting for a reader). 0 when it may.
int examineTarget(const std::string& name, Existing& existing);

// ENAMETOOLONG when the last part of `name` is longer than its folder takes,
// else 0 (also when the folder is not there: making the file says so).
int nameFitsFolder(const std::string& name);

// Which file a name leads to, the same for every name of one file (links,
// other spellings): a device and a file number.
struct FileIdentity {
    std::string id;
    bool regular = false;
};
std::optional<FileIdentity> identityOf(const std::string& name);
// The file standard output writes to, when it is one with an identity.
std::optional<FileIdentity> identityOfStandardOutput();

// Reads a file of at most `limit` bytes into `text` (limit + 1 bytes at most,
// so that a larger one shows), without waiting on a pipe or a device:
// `regular` tells whether it is a regular file, and only one is read.
// ENOENT when there is none, EISDIR for a folder.
int readSmallFile(const std::string& name, std::size_t limit, std::string& text, bool& regular);

// A file opened for writing, made when missing and emptied when there;
// -1 with errno set.
int openToWrite(const std::string& name);
// Closes a descriptor: 0, or the errno of the failure.
int closeDescriptor(int descriptor);
// Takes the last `count` bytes written off a regular file (a line written
// only in part); nothing for a pipe or a device.
void dropLastBytes(int descriptor, std::size_t count);

// A stream for writing to a file by its name; null with errno set.
std::FILE* openForWriting(const std::string& name);
// A second stream on an open file, never reopened by its name; null with errno set.
std::FILE* secondStream(int descriptor);
// A second stream on standard output, writing bytes as they are; null with errno set.
std::FILE* standardOutputStream();
// Reads up to `count` bytes from the start of an open file, leaving where
// it is written untouched; how many were read.
std::size_t readFromStart(int descriptor, void* bytes, std::size_t count);

}  // namespace os
