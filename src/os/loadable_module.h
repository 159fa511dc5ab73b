// Loading a module of the program's own: the running program's folder, as
// the system knows it (never from the command line, the environment or the
// current folder, which a stranger may set), and a module loaded once for
// the process and never unloaded, with its C entry found by name. Only the
// POSIX program loads modules; the Windows program links its front-ends in.
#pragma once

#include <string>

namespace os {

// The folder the running program's file is in, links resolved; empty when
// the system cannot tell.
std::string programFolder();

enum class ModuleState {
    Loaded,
    Missing,  // no file at the path
    Broken,   // a file, but not a module the loader can load, or one without the entry
};

struct LoadedModule {
    ModuleState state = ModuleState::Missing;
    void* entry = nullptr;  // the entry's address, when loaded
    std::string problem;    // why not, in the loader's own words on one line
};

// Loads the module at `path` with every symbol resolved at once (so that a
// module the program cannot serve fails here, not later), and finds its
// entry `entryName`.
LoadedModule loadModule(const std::string& path, const char* entryName);

}  // namespace os
