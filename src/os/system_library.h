// A library of the system's that the program opens itself, the first time
// a run needs it, instead of the loader mapping it at every start: a run
// that records nothing and logs no frame maps no image or hash library. It
// is found by its file's name (its soname) where the system's loader finds
// the libraries a program is linked with, and is kept for the process.
// Only the POSIX program opens libraries so; the Windows program links
// them in.
#pragma once

#include <string>

namespace os {

class SystemLibrary {
public:
    // Throws std::runtime_error, "cannot load SONAME: why", in one line.
    explicit SystemLibrary(const char* soname);

    // The library's function `name`, as a pointer of type Function; throws
    // std::runtime_error when it has none.
    template <typename Function>
    Function function(const char* name) const
    {
        return reinterpret_cast<Function>(address(name));
    }

private:
    void* address(const char* name) const;

    std::string soname_;
    void* handle_ = nullptr;
};

}  // namespace os
