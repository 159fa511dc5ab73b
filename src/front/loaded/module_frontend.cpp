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

std::string shapeText(const FrontendModuleShape& shape)
{
    return std::to_string(shape.settings) + "/" + std::to_string(shape.controls) + "/" + std::to_string(shape.pc);
}

}  // namespace

std::string installedModulePath(const std::string& programFolder, const char* fileName)
{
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
    os::LoadedModule module = os::loadModule(installed, name.entryName);
    if (module.state == os::ModuleState::Missing) module = os::loadModule(buildModulePath(folder, name.fileName), name.entryName);
    switch (module.state) {
    case os::ModuleState::Missing: refuse(name, "is not installed: " + installed + " is missing");
    case os::ModuleState::Broken: refuse(name, "cannot be loaded (reinstall verluhe): " + module.problem);
    case os::ModuleState::Loaded: break;
    }

    const FrontendModule* description = reinterpret_cast<FrontendModuleEntry>(module.entry)();
    const FrontendModuleShape shape;
    const std::string ours = std::string("verluhe " VERLUHE_VERSION ", module ABI ") + std::to_string(FRONTEND_MODULE_ABI);
    if (!description) refuse(name, "describes no front-end (reinstall verluhe)");
    if (description->abi != FRONTEND_MODULE_ABI) {
        refuse(name,
               "is from another build (module ABI " + std::to_string(description->abi) + ", this is " + ours + "): reinstall verluhe");
    }
    if (std::string(description->version) != VERLUHE_VERSION || description->shape != shape) {
        refuse(name, "is from another build (verluhe " + std::string(description->version) + ", types " + shapeText(description->shape) +
                         "; this is " + ours + ", types " + shapeText(shape) + "): reinstall verluhe");
    }
    return description->make(settings, controls);
}

}  // namespace front::loaded
