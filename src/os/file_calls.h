// The calls on files that NewFile is made of, one implementation per system
// (posix/, windows/); the order in which it makes them is written once, in
// new_file.cpp. Each returns 0 or the errno of its failure.
#pragma once

#include <cstddef>
#include <string>

namespace os::calls {

// The folder part of a path ("" for the current folder, else ending in its
// separator) and the rest.
std::size_t nameStart(const std::string& path);

// This process's id, for names no other process picks.
unsigned long processId();

// `name` created only when nothing has it, and never through a link: a
// descriptor open for reading and writing, closed on exec; -1 with the
// errno in `error`.
int createNew(const std::string& name, int& error);

int writeWhole(int descriptor, const void* bytes, std::size_t size);
// The whole of one open file into another.
int copyFile(int from, int to);
// The file's bytes onto the disk; a file system that cannot is no failure.
int syncFile(int descriptor);
int closeFile(int descriptor);

// `from` renamed over `to`, replacing a file there.
int renameOver(const std::string& from, const std::string& to);
// A second name `name` for the file `existing`, only when nothing has it.
int linkNew(const std::string& existing, const std::string& name);
// Whether linkNew's failure says that the file system has no hard links.
bool noHardLinks(int error);

void removeName(const std::string& name) noexcept;
// The folder's entries onto the disk, as far as the system can.
void syncFolderOf(const std::string& path) noexcept;

}  // namespace os::calls
