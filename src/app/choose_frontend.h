// Picks and builds the front-end the command line asks for, or the one that
// fits this machine: a window with a graphical display, else the terminal.
#pragma once

#include <memory>

#include "app/options.h"
#include "host/host_controls.h"
#include "pc/frontend.h"

namespace app {

// Throws std::runtime_error with a one-line reason when none can start.
std::unique_ptr<pc::Frontend> chooseFrontend(const Options& options, host::HostControls& controls);

}  // namespace app
