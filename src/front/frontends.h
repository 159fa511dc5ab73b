// The front-ends, each built from the command line's settings and speaking
// to the run's host controls. A factory throws std::runtime_error with a
// one-line reason when its front-end cannot start here (no display, not a
// terminal); on Linux the window's and the screensaver's load their module
// first, and throw host::StartFault when it is missing or cannot serve.
#pragma once

#include <memory>
#include <string>

#include "front/frontend_settings.h"
#include "host/host_controls.h"
#include "pc/frontend.h"

namespace front {

std::unique_ptr<pc::Frontend> makeHeadlessFrontend(const FrontendSettings& settings);
std::unique_ptr<pc::Frontend> makeWindowFrontend(const FrontendSettings& settings, host::HostControls& controls);
std::unique_ptr<pc::Frontend> makeTerminalFrontend(const FrontendSettings& settings, host::HostControls& controls);
std::unique_ptr<pc::Frontend> makeScreensaverFrontend(const FrontendSettings& settings, host::HostControls& controls);

// The SDL the window front-end runs with, for --version: "SDL 2.26.5", as
// cheaply as it can be told. On Linux nothing is loaded for it (SDL and the
// libraries beneath it take tens of milliseconds): the file the loader
// would find for SDL's soname names its version. Says so when it is not
// there.
std::string windowLibraryVersion();

}  // namespace front
