#include "app/choose_frontend.h"

#include <stdexcept>

#include "front/frontends.h"
#include "host/run.h"
#include "os/console.h"
#include "os/desktop.h"

namespace app {

std::unique_ptr<pc::Frontend> chooseFrontend(const Options& options, host::HostControls& controls)
{
    const front::FrontendSettings& settings = options.frontendSettings;
    switch (options.frontend) {
    case FrontendChoice::Headless: return front::makeHeadlessFrontend(settings);
    case FrontendChoice::Window: return front::makeWindowFrontend(settings, controls);
    case FrontendChoice::Terminal: return front::makeTerminalFrontend(settings, controls);
    case FrontendChoice::Screensaver: return front::makeScreensaverFrontend(settings, controls);
    case FrontendChoice::Automatic: break;
    }
    // The terminal draws on standard output: not where the frame log or a recording goes.
    const bool terminalFree = os::isTerminal(stdout) && !options.frontendSettings.standardOutputTaken;
    if (os::graphicalDisplayAvailable()) {
        try {
            return front::makeWindowFrontend(settings, controls);
        } catch (const host::StartFault&) {
            throw;  // a window front-end that is not installed is not a display that cannot be had
        } catch (const std::runtime_error&) {
            if (!terminalFree) throw;  // the window's own reason is the useful one
        }
    }
    if (terminalFree) return front::makeTerminalFrontend(settings, controls);
    if (os::isTerminal(stdout)) throw std::runtime_error("no graphical display, and standard output takes the frame log; try --headless");
    throw std::runtime_error("no graphical display and standard output is not a terminal; try --headless");
}

}  // namespace app
