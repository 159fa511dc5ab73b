#include "os/system_library.h"

#include <dlfcn.h>

#include <algorithm>
#include <stdexcept>

namespace os {

namespace {

std::string lastError()
{
    const char* error = dlerror();
    std::string text = error ? error : "unknown error";
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace

SystemLibrary::SystemLibrary(const char* soname) : soname_(soname)
{
    // Every symbol resolved at once, as the loader would at start; local,
    // so that nothing of it takes the place of another's.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw std::runtime_error("cannot load " + soname_ + ": " + lastError());
}

void* SystemLibrary::function(const char* name) const
{
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address) throw std::runtime_error("cannot load " + soname_ + ": it has no " + name);
    return address;
}

}  // namespace os
