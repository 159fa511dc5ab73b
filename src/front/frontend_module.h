// What a front-end module gives the program that loads it: one C entry,
// returning this description of itself. The program reads the ABI first
// and refuses a module of another ABI, version or shape of the shared
// types before it calls anything else of it: a module left from another
// build would otherwise run on types it does not know.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "front/frontend_settings.h"
#include "host/host_controls.h"
#include "pc/frontend.h"
#include "pc/machine.h"

namespace front {

// Raised whenever this description or the factory's arguments change.
inline constexpr std::uint32_t FRONTEND_MODULE_ABI = 1;

// The sizes of the program's types that a front-end is handed: a change to
// one of them between builds of one version shows here.
struct FrontendModuleShape {
    std::size_t settings = sizeof(FrontendSettings);
    std::size_t controls = sizeof(host::HostControls);
    std::size_t pc = sizeof(pc::Pc);

    bool operator==(const FrontendModuleShape&) const = default;
};

using ModuleFrontendFactory = std::unique_ptr<pc::Frontend> (*)(const FrontendSettings&, host::HostControls&);

struct FrontendModule {
    std::uint32_t abi;  // first, in every ABI: any module's can be read
    const char* version;
    FrontendModuleShape shape;
    ModuleFrontendFactory make;
};

// Each module's one entry, extern "C", by these names.
using FrontendModuleEntry = const FrontendModule* (*)();
inline constexpr char WINDOW_MODULE_ENTRY[] = "verluhe_window_frontend_entry";
inline constexpr char SCREENSAVER_MODULE_ENTRY[] = "verluhe_screensaver_frontend_entry";

}  // namespace front
