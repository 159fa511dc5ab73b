// Files the recordings write: a check, before the show starts, that a file
// can be made, and the one-line errors that name it.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

namespace record {

// Throws std::runtime_error naming the file when it cannot be created or
// written (no such folder, no permission). Leaves no file behind that was
// not there before. The error names `shownAs` when given (the name the
// user wrote, where `path` is made from it).
void checkWritable(const std::string& path, const std::string& what, const std::string& shownAs = {});

// "cannot write WHAT PATH: <reason of errno>".
std::runtime_error writeError(const std::string& what, const std::string& path, int errorNumber);

// Opens for writing, closed on exec so that no child process holds it.
std::FILE* openForWriting(const std::string& path, const std::string& what);

}  // namespace record
