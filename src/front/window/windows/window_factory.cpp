// The window front-end, linked into the Windows program: there SDL is
// linked in statically, so a run without a window maps no library more.
#include <SDL_version.h>

#include "front/frontends.h"
#include "front/window/window_frontend.h"

namespace front {

std::unique_ptr<pc::Frontend> makeWindowFrontend(const FrontendSettings& settings, host::HostControls& controls)
{
    return window::makeFrontend(settings, controls);
}

std::string windowLibraryVersion()
{
    SDL_version version{};
    SDL_GetVersion(&version);
    return "SDL " + std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
}

}  // namespace front
