#include "os/kept_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "os/file_operations.h"
#include "os/new_file.h"
#include "os/path_text.h"

namespace os {

std::string writeKeptFile(const std::filesystem::path& file, const std::string& text)
{
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return error.message();
    // A link the user made to a file of their own leads to the file replaced.
    const std::string target = followUserName(textOf(file));
    const Existing existing = existingAt(target);
    if (existing == Existing::Folder) return std::strerror(EISDIR);
    if (existing == Existing::Other) return "it is not a regular file";
    // Written beside it and put in its place whole, so that a reader never finds half a file.
    NewFile written;
    int problem = written.create(target);
    if (problem == 0) problem = written.write(text.data(), text.size());
    if (problem == 0) problem = written.replace(target);
    return problem == 0 ? std::string() : std::strerror(problem);
}

}  // namespace os
