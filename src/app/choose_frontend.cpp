#include "app/choose_frontend.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "front/frontends.h"

namespace app {

namespace {

bool graphicalDisplayAvailable()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

front::FrontendSettings pacedSettings(const Options& options, double defaultPace)
{
    front::FrontendSettings settings = options.frontendSettings;
    settings.framesPerSecond = options.framesPerSecond.value_or(defaultPace);
    return settings;
}

}  // namespace

std::unique_ptr<pc::Frontend> chooseFrontend(const Options& options)
{
    const front::FrontendSettings paced = pacedSettings(options, front::VGA_REFRESH_RATE);
    switch (options.frontend) {
    case FrontendChoice::Headless: return front::makeHeadlessFrontend(pacedSettings(options, 0));
    case FrontendChoice::Window: return front::makeWindowFrontend(paced);
    case FrontendChoice::Terminal: return front::makeTerminalFrontend(paced);
    case FrontendChoice::Screensaver: return front::makeScreensaverFrontend(paced);
    case FrontendChoice::Automatic: break;
    }
    if (graphicalDisplayAvailable()) {
        try {
            return front::makeWindowFrontend(paced);
        } catch (const std::runtime_error&) {
            if (!isatty(STDOUT_FILENO)) throw;  // the window's own reason is the useful one
        }
    }
    if (isatty(STDOUT_FILENO)) return front::makeTerminalFrontend(paced);
    throw std::runtime_error("no graphical display and standard output is not a terminal; try --headless");
}

}  // namespace app
