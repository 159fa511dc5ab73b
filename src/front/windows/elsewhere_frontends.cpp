// The front-ends that Windows does not have: the X11 screensaver (Windows
// has its own protocol, verluhe.scr) and the terminal, whose code speaks
// POSIX terminals. Their factories say so in one line.
#include <stdexcept>

#include "front/frontends.h"

namespace front {

std::unique_ptr<pc::Frontend> makeTerminalFrontend(const FrontendSettings&, host::HostControls&)
{
    throw std::runtime_error("the terminal front-end is not available on Windows; try --window or --headless");
}

std::unique_ptr<pc::Frontend> makeScreensaverFrontend(const FrontendSettings&)
{
    throw std::runtime_error("--root and --window-id are for X11; on Windows the screensaver is verluhe.scr");
}

}  // namespace front
