#include "os/system_library.h"

#include <dlfcn.h>

#include <stdexcept>

#include "os/posix/loader_error.h"

namespace os {

SystemLibrary::SystemLibrary(const char* soname) : soname_(soname)
{
    // Every symbol resolved at once, as the loader would at start; local,
    // so that nothing of it takes the place of another's.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw std::runtime_error("cannot load " + soname_ + ": " + loaderError());
}

void* SystemLibrary::address(const char* name) const
{
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address) throw std::runtime_error("cannot load " + soname_ + ": it has no " + name);
    return address;
}

}  // namespace os
