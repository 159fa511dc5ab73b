/*
 * Finds the folder the program runs from and opens modules at run time. loadModule tells a missing
 * file from one that is there but cannot be used, through `state` and `problem`.
 */
#include "os/loadable_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os/posix/loader_error.h"

namespace os {

std::string programFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    // readlink adds no terminator and cuts a long path silently, so a full buffer is taken as cut.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return {};
    const std::string program(path, static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : program.substr(0, slash);
}

LoadedModule loadModule(const std::string& path, const char* entryName)
{
    LoadedModule loaded;
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        loaded.problem = "no " + path;
        return loaded;
    }
    // Set ahead, so that both failures below report Broken; only a found entry changes it.
    loaded.state = ModuleState::Broken;
    // Kept for the life of the process: its front-end's code runs until the program ends.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        loaded.problem = loaderError();
        return loaded;
    }
    dlerror();
    loaded.entry = dlsym(handle, entryName);
    if (!loaded.entry) {
        loaded.problem = path + " has no entry " + entryName;
        return loaded;
    }
    loaded.state = ModuleState::Loaded;
    return loaded;
}

}  // namespace os
