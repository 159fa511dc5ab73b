// The front-end that Windows does not have: the terminal, whose code
// speaks POSIX terminals. Its factory says so in one line.
#include <stdexcept>

#include "front/frontends.h"

namespace front {

std::unique_ptr<pc::Frontend> makeTerminalFrontend(const FrontendSettings&, host::HostControls&)
{
    throw std::runtime_error("the terminal front-end is not available on Windows; try --window or --headless");
}

}  // namespace front
