// The window front-end, linked into the Windows program: there SDL is
// linked in statically, so a run without a window maps no library more.
#include "front/frontends.h"
#include "front/window/window_frontend.h"

namespace front {

std::unique_ptr<pc::Frontend> makeWindowFrontend(const FrontendSettings& settings, host::HostControls& controls)
{
    return window::makeFrontend(settings, controls);
}

}  // namespace front
