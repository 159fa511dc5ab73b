// The window and the screensaver front-ends, each in a module of its own
// that is loaded only when it is chosen: the graphics libraries they link
// (SDL2, X11, Wayland, the GL drivers) stay out of every other run.
#include "front/frontend_module.h"
#include "front/frontends.h"
#include "front/loaded/module_frontend.h"

namespace front {

std::unique_ptr<pc::Frontend> makeWindowFrontend(const FrontendSettings& settings, host::HostControls& controls)
{
    return loaded::makeModuleFrontend({"window", "window-frontend.so", WINDOW_MODULE_ENTRY}, settings, controls);
}

std::unique_ptr<pc::Frontend> makeScreensaverFrontend(const FrontendSettings& settings, host::HostControls& controls)
{
    return loaded::makeModuleFrontend({"screensaver", "screensaver-frontend.so", SCREENSAVER_MODULE_ENTRY}, settings, controls);
}

}  // namespace front
