/*
 * Finds a front-end's module, loads it and has it make the front-end. makeModuleFrontend tries the
 * installed path, then the build path, and calls the module's factory only once ABI, version and
 * type sizes have matched, in that order. Each mismatch leaves through refuse, which throws.
 */
#include "front/loaded/module_frontend.h"

#include <filesystem>
#include <string>

#include "front/frontend_module.h"
#include "host/run.h"
#include "os/loadable_module.h"

namespace front::loaded {

namespace {

[[noreturn]] void refuse(const ModuleName& name, const std::string& why)
{
    throw host::StartFault("the " + std::string(name.frontend) + " front-end " + why, host::EXIT_FRONTEND_MISSING);
}

}  // namespace

std::string installedModulePath(const std::string& programFolder, const char* fileName)
{
    // Folds any ".." as text, without touching the disk: /usr/bin/../lib/x becomes /usr/lib/x. The
    // file need not exist, and the path reads plainly in messages.
    return std::filesystem::path(programFolder + "/" VERLUHE_INSTALLED_MODULES "/" + fileName).lexically_normal().string();
}

std::string buildModulePath(const std::string& programFolder, const char* fileName)
{
    return programFolder + "/" VERLUHE_BUILD_MODULES "/" + fileName;
}

std::unique_ptr<pc::Frontend> makeModuleFrontend(const ModuleName& name, const FrontendSettings& settings, host::HostControls& controls)
{
    const std::string folder = os::programFolder();
    if (folder.empty()) refuse(name, "cannot be found: the system does not say where this program is");
    // Installed, or else in the build folder beside the program.
    const std::string installed = installedModulePath(folder, name.fileName);
    std::string path = installed;
    os::LoadedModule module = os::loadModule(path, name.entryName);
    // Only a missing module leads to the build folder; an installed one that is broken is
    // reported, not passed over.
    if (module.state == os::ModuleState::Missing) {
        path = buildModulePath(folder, name.fileName);
        module = os::loadModule(path, name.entryName);
    }
    switch (module.state) {
    // refuse never returns, so these cases cannot fall through into the next.
    case os::ModuleState::Missing: refuse(name, "is not installed: " + installed + " is missing");
    case os::ModuleState::Broken: refuse(name, "cannot be loaded (reinstall verluhe): " + module.problem);
    case os::ModuleState::Loaded: break;
    }

    // The ABI first: it says how the rest of the description is laid out.
    const FrontendModule* description = reinterpret_cast<FrontendModuleEntry>(module.entry)();
    const std::string another = "at " + path + " is from another build (";
    const std::string reinstall = "): reinstall verluhe";
    if (!description) refuse(name, "at " + path + " describes no front-end: reinstall verluhe");
    if (description->abi != FRONTEND_MODULE_ABI) {
        refuse(name, another + "module ABI " + std::to_string(description->abi) + "; this program's is " +
                         std::to_string(FRONTEND_MODULE_ABI) + reinstall);
    }
    // Made a std::string to compare the characters: the module's text lies at an address of its
    // own.
    if (std::string(description->version) != VERLUHE_VERSION) {
        refuse(name, another + "verluhe " + description->version + "; this is verluhe " VERLUHE_VERSION + reinstall);
    }
    // FrontendModuleShape{} holds the sizes compiled into this program, and the description those
    // compiled into the module.
    if (description->shape != FrontendModuleShape{}) refuse(name, another + "verluhe " VERLUHE_VERSION " with other types" + reinstall);
    return description->make(settings, controls);
}

}  // namespace front::loaded
