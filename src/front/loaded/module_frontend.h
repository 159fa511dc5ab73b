// A front-end made by a module: the module found beside the program (the
// package's private folder once installed, lib/verluhe in the build
// folder), loaded, checked and asked for its front-end. A module that is
// missing, cannot be loaded or is not of this program's build ends the run
// in one line with EXIT_FRONTEND_MISSING (a host::StartFault).
#pragma once

#include <memory>
#include <string>

#include "front/frontend_settings.h"
#include "host/host_controls.h"
#include "pc/frontend.h"

namespace front::loaded {

struct ModuleName {
    const char* frontend;   // "window", as the messages name it
    const char* fileName;   // "window-frontend.so"
    const char* entryName;  // its C entry
};

// The folders looked in, first the installed one: relative to the program's own folder.
std::string installedModulePath(const std::string& programFolder, const char* fileName);
std::string buildModulePath(const std::string& programFolder, const char* fileName);

std::unique_ptr<pc::Frontend> makeModuleFrontend(const ModuleName& name, const FrontendSettings& settings, host::HostControls& controls);

}  // namespace front::loaded
