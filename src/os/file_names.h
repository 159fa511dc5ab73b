// The few file operations whose calls differ per system, for the files the
// recordings and screenshots write: following a name the user gave,
// checking that a file may be written, creating a name exclusively, giving
// a finished file a second name that never replaces another file, and the
// process's number for temporary names. Each returns 0 or the errno of its
// failure.
#pragma once

#include <cstdio>
#include <string>

namespace os {

// The file a name leads to: a symbolic link is followed (all the way), so
// that the file it points at is the one replaced; the name itself otherwise.
std::string followLinks(const std::string& name);

enum class Existing { None, RegularFile, Folder, Other };

// What is at `name`, and whether this process may write it: EACCES and the
// like when an existing file cannot be opened for writing (a pipe or device
// is opened without waiting for a reader).
int examineTarget(const std::string& name, Existing& existing);

// Creates an empty file where no file has that name: EEXIST when one has.
int createExclusively(const std::string& name);

// Opens a file for writing in binary, closed on exec; null with errno set.
std::FILE* openForWriting(const std::string& name);

// Gives the file `from` the name `to` as well, only when no file has that
// name (EEXIST then); `from` stays.
int linkAsNew(const std::string& from, const std::string& to);

// Renames `from` over `to`, replacing a file there.
int replaceWith(const std::string& from, const std::string& to);

// Removes a file; 0 when it is gone.
int removeFile(const std::string& name);

// This process's number, for names no other process uses.
long processNumber();

}  // namespace os
